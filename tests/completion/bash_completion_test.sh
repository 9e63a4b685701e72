#!/usr/bin/env bash
# Asks the bash completion for palettemaster what it offers, as bash does on
# Tab: the completion loaded, COMP_WORDS and COMP_CWORD set, its function
# called. The scheme names come from a stand-in palettemaster whose --list
# prints three schemes, so the test holds whatever schemes are built in.
#   bash_completion_test.sh COMPLETION_FILE WORK_FOLDER
# Exits 77 (skipped) where bash-completion is not installed.
set -euo pipefail
completion=$(realpath "$1")
work=$2
library=/usr/share/bash-completion/bash_completion
[[ -r $library ]] || { echo "skipped: $library is missing (Debian's bash-completion provides it)"; exit 77; }

# The work folder is this test's own: it is emptied only where it is empty
# already or holds the mark that an earlier run of the test left in it.
mark=.bash-completion-test
if [[ -e $work || -L $work ]] && ! [[ -d $work && ! -L $work && (-e $work/$mark || -z $(ls -A "$work")) ]]; then
  echo "FAILED: $work holds files that this test did not make; it is left alone" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/bin" "$work/here/schemes" "$work/here/tools"
touch "$work/$mark"
cat >"$work/bin/palettemaster" <<'STUB'
#!/bin/sh
[ "$1" = --list ] || exit 2
echo '123            the defaults'
echo 'amber          brown and yellow on black'
echo 'green-screen   greens on black'
STUB
chmod +x "$work/bin/palettemaster"
# A second one, typed with its path, which has a scheme more.
sed 's/^echo .123 .*/&\necho "123-extra      one more"/' "$work/bin/palettemaster" >"$work/here/tools/palettemaster"
chmod +x "$work/here/tools/palettemaster"
touch "$work/here/amber.txt" "$work/here/--ideas" "$work/here/123.CNF"

# What the completion offers for a command line whose last word is the one
# being completed, sorted, one a line.
offered() {
  (cd "$work/here" && PATH="$work/bin:$PATH" bash -c '
    source "$1" && source "$2" || exit 1
    read -ra COMP_WORDS <<<"$3"
    [[ $3 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$3 COMP_POINT=${#3}
    _palettemaster "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]-}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$library" "$completion" "$1")
}

failures=0
# command line | what it offers, space-separated, sorted
while IFS='|' read -r line expected; do
  got=$(offered "$line" | tr '\n' ' ')
  if [[ ${got% } != "$expected" ]]; then
    echo "FAILED: \"$line<Tab>\" offered \"${got% }\", expected \"$expected\"" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
palettemaster --im|--image --import
palettemaster --imp|--import
palettemaster --image 1|123.CNF
palettemaster --image=1|123.CNF
palettemaster --partition |
palettemaster --dr|--dry-run
palettemaster --f|--force
palettemaster --import am|amber amber.txt
palettemaster --import=gr|green-screen
palettemaster --show |--ideas 123 123.CNF amber amber.txt green-screen schemes tools
palettemaster --show amber sc|schemes
palettemaster --show=a|
palettemaster --show amber --vision d|deuteranopia
palettemaster --show --vision=|achromatopsia deuteranopia normal protanopia tritanopia
palettemaster --show --vi|--vision
palettemaster sc|schemes
palettemaster --export 1|123.CNF
palettemaster -- --i|--ideas
palettemaster --version |
tools/palettemaster --import 1|123 123-extra 123.CNF
CASES
# The --set line, completed a part at a time. Its word holds spaces, so
# these cases give the command line's words separated by ";" and what is
# offered separated by ";" too. A word that opens a quote it does not
# close reaches the completion without that quote, as readline passes it.
offered_words() {
  (cd "$work/here" && PATH="$work/bin:$PATH" bash -c '
    source "$1" && source "$2" || exit 1
    IFS=";" read -ra COMP_WORDS <<<"$3"
    [[ $3 == *";" ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}" COMP_POINT=${#COMP_LINE}
    word=${COMP_WORDS[COMP_CWORD]}
    [[ $word == "'\''"* && ${word:1} != *"'\''"* ]] && word=${word:1}
    _palettemaster "${COMP_WORDS[0]}" "$word" "${COMP_WORDS[COMP_CWORD-1]-}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$library" "$completion" "$1")
}
while IFS='|' read -r line expected; do
  got=$(offered_words "$line" | tr '\n' ';')
  if [[ ${got%;} != "$expected" ]]; then
    echo "FAILED: \"$line<Tab>\" offered \"${got%;}\", expected \"$expected\"" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
palettemaster;--set;|'Blank Worksheet Space = ';'Cell Pointer = ';'Cell Pointer Un-Expand = ';'Error Message Box Border = ';'Frame Col/Row Indicators = ';'Help & Error Message Text = ';'Help Box Border & Highlight = ';'Help Topics = ';'Protected 0 Values = ';'Protected Neg Values = ';'Protected Pos Values = ';'Protected Text = ';'Set Scr Sub-Menu Key Letters = ';'Set Screen Key Letter Hilite = ';'Setting Screen Sub-Menus = ';'Settings Screen Highlight = ';'Settings Screen Key Letters = ';'Settings Screen Main = ';'Settings Screens Title Line = ';'Text in Menu Shadows = ';'UnProtected Text & Values = ';'Worksheet Frame = '
palettemaster;--set;'Cell P|Cell Pointer = ;Cell Pointer Un-Expand = 
palettemaster;--set;'help t|Help Topics = 
palettemaster;--set;'Cell Pointer |Cell Pointer = ;Cell Pointer Un-Expand = 
palettemaster;--set;'Cell Pointer =|Cell Pointer = Black on ;Cell Pointer = Blue on ;Cell Pointer = Brown on ;Cell Pointer = Cyan on ;Cell Pointer = Dark Grey on ;Cell Pointer = Green on ;Cell Pointer = Light Blue on ;Cell Pointer = Light Cyan on ;Cell Pointer = Light Green on ;Cell Pointer = Light Grey on ;Cell Pointer = Light Magenta on ;Cell Pointer = Light Red on ;Cell Pointer = Magenta on ;Cell Pointer = Red on ;Cell Pointer = White on ;Cell Pointer = Yellow on 
palettemaster;--set;'Cell Pointer = White o|Cell Pointer = White on 
palettemaster;--set;Help\ T|'Help Topics = '
palettemaster;--set;'Cell Pointer = 'wh|'Cell Pointer = White on '
palettemaster;--set;'Cell Pointer = Light|Cell Pointer = Light Blue on ;Cell Pointer = Light Cyan on ;Cell Pointer = Light Green on ;Cell Pointer = Light Grey on ;Cell Pointer = Light Magenta on ;Cell Pointer = Light Red on 
palettemaster;--set;'Cell Pointer = White on 'r|'Cell Pointer = White on Red'
palettemaster;--set;'cell pointer=Yellow ON b|cell pointer = Yellow on Black;cell pointer = Yellow on Blue;cell pointer = Yellow on Brown
palettemaster;--set;'Cell Pointer = White on Whi|
palettemaster;--import;amber;--set;'Text in|Text in Menu Shadows = 
palettemaster;--set;'Nowhere|
CASES

# The FILE operand: folders and configurations in any letter case, not
# every file; with --force, any file.
touch "$work/here/old.cnf" "$work/here/Mixed.Cnf" "$work/here/budget.wk1"
while IFS='|' read -r line expected; do
  got=$(offered "$line" | tr '\n' ' ')
  if [[ ${got% } != "$expected" ]]; then
    echo "FAILED: \"$line<Tab>\" offered \"${got% }\", expected \"$expected\"" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
palettemaster |123.CNF Mixed.Cnf old.cnf schemes tools
palettemaster b|
palettemaster --force b|budget.wk1
palettemaster --export |123.CNF Mixed.Cnf old.cnf schemes tools
CASES

((failures == 0)) || exit 1
echo "bash completion: options, scheme names, --set lines, files and folders as expected"
