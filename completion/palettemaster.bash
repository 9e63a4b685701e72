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
        --set | --partition)
            # An "AREA = COLOURS" line, or a partition's number, typed in full.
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
    # The operand: the folder that holds 123.CNF, or the file itself.
    _filedir
} &&
    complete -F _palettemaster palettemaster

# ex: filetype=sh
