# bash completion for palettemaster                        -*- shell-script -*-

# Adds to COMPREPLY the colour schemes, built-in and your own, that start
# with the word being completed: the first word of each line that
# `PROGRAM --list` prints, asked at completion time so the names are always the program's.
_palettemaster_schemes()
{
    local program=palettemaster name _
    # The program as typed, when it is one with a path.
    [[ $1 == */* && -x $1 ]] && program=$1
    local -a names=()
    while read -r name _; do
        [[ -n $name && $name != \#* ]] && names+=("$name")
    done < <("$program" --list 2>/dev/null </dev/null)
    COMPREPLY+=($(compgen -W "${names[*]}" -- "$cur"))
}

# The names a --set line is made of, as a scheme spells them; the
# completion test holds them to the program's own.
_palettemaster_areas=('Worksheet Frame' 'Frame Col/Row Indicators' 'Cell Pointer' 'Protected Neg Values'
    'Protected Pos Values' 'Protected 0 Values' 'Protected Text' 'UnProtected Text & Values'
    'Blank Worksheet Space' 'Cell Pointer Un-Expand' 'Error Message Box Border' 'Help & Error Message Text'
    'Help Box Border & Highlight' 'Help Topics' 'Settings Screen Main' 'Settings Screen Highlight'
    'Settings Screen Key Letters' 'Set Screen Key Letter Hilite' 'Setting Screen Sub-Menus'
    'Set Scr Sub-Menu Key Letters' 'Settings Screens Title Line' 'Text in Menu Shadows')
_palettemaster_colours=('Black' 'Blue' 'Green' 'Cyan' 'Red' 'Magenta' 'Brown' 'Light Grey' 'Dark Grey'
    'Light Blue' 'Light Green' 'Light Cyan' 'Light Red' 'Light Magenta' 'Yellow' 'White')

# Adds to COMPREPLY each of the names after the first three arguments, with
# $2 before it and $3 after it, where the name and what follows it (its
# quote aside) start with $1 in any letter case.
_palettemaster_names_from()
{
    local typed=${1,,} before=$2 after=$3 name
    shift 3
    for name in "$@"; do
        local ahead=${name,,}${after,,}
        [[ ${ahead//\'/} == "$typed"* ]] && COMPREPLY+=("$before$name$after")
    done
}

# The value of --set, "AREA = TEXT on BACKGROUND", completed a part at a
# time, each in any letter case: the area, then after "=" the text colour,
# then after "on" the background. $1 is the word as readline replaces it,
# $2 as it stands on the line. Inside a quote the user opened, readline
# replaces only what follows the quote, and closes it after a last match;
# otherwise it replaces the whole word, which is then given back quoted.
_palettemaster_setting()
{
    local quote=\'
    [[ $2 == [\'\"]* && $1 != [\'\"]* ]] && quote=
    # What the word says, without the shell's quoting.
    local value=${1//[\'\"\\]/}
    value=${value#"${value%%[![:space:]]*}"}
    if [[ $value != *=* ]]; then
        compopt -o nospace 2>/dev/null
        _palettemaster_names_from "$value" "$quote" " = $quote" "${_palettemaster_areas[@]}"
        return
    fi
    local area=${value%%=*} colours=${value#*=}
    area=${area%"${area##*[![:space:]]}"}
    colours=${colours#"${colours%%[![:space:]]*}"}
    if [[ $colours == *' '[oO][nN]' '* ]]; then
        local text=${colours% [oO][nN] *}
        local back=${colours##* [oO][nN] }
        back=${back#"${back%%[![:space:]]*}"}
        _palettemaster_names_from "$back" "$quote$area = $text on " "$quote" "${_palettemaster_colours[@]:0:8}"
        return
    fi
    compopt -o nospace 2>/dev/null
    _palettemaster_names_from "$colours" "$quote$area = " " on $quote" "${_palettemaster_colours[@]}"
}

_palettemaster()
{
    local cur prev words cword split
    _init_completion -s || return

    # After "--" every word is a folder or file.
    local word
    for word in "${words[@]:1:cword-1}"; do
        if [[ $word == -- ]]; then
            _filedir
            return
        fi
    done

    case $prev in
        -h | --help | -V | --version | --list)
            return
            ;;
        --import)
            # A scheme file, or the name of a built-in one.
            _palettemaster_schemes "$1"
            _filedir
            return
            ;;
        --show)
            # Its scheme is a word of its own, and may be left out; then
            # the folder or file follows, or another option.
            $split && return
            if [[ $cur != -* ]]; then
                _palettemaster_schemes "$1"
                _filedir
                return
            fi
            ;;
        --set)
            _palettemaster_setting "$2" "${COMP_WORDS[COMP_CWORD]}"
            return
            ;;
        --partition)
            # A partition's number, typed in full.
            return
            ;;
        --image)
            # The disk image file.
            _filedir
            return
            ;;
        --vision)
            COMPREPLY=($(compgen -W 'normal protanopia deuteranopia tritanopia achromatopsia' -- "$cur"))
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-h --help -V --version --list --export --import
            --set --dry-run --show --vision --html --image --partition --force --' -- "$cur"))
        return
    fi
    # The operand: the folder that holds 123.CNF, or the file itself, its
    # name ending in .CNF in any letter case unless --force is given.
    for word in "${words[@]:1:cword-1}"; do
        if [[ $word == --force ]]; then
            _filedir
            return
        fi
    done
    _filedir '[cC][nN][fF]'
} &&
    complete -F _palettemaster palettemaster

# ex: filetype=sh
