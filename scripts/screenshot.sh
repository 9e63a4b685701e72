#!/usr/bin/env bash
# Takes doc/screenshot.png: the real editor in a real terminal (xterm on a
# virtual X display), on a generated sample configuration, as it first
# shows. With two built-in schemes' names (scripts/screenshot.sh blue
# amber) it takes doc/schemes.png instead: the editor twice, side by side,
# on sample configurations with each scheme imported.
# Needs the Debian packages xvfb xterm x11-apps x11-utils netpbm
# fonts-dejavu-core; installs them when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(xvfb xterm x11-apps x11-utils netpbm fonts-dejavu-core)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then echo "please install: ${missing[*]}" >&2; exit 1; fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target palettemaster make_sample_cnf >/dev/null
work=$(mktemp -d)
server="" terminal=""
# Ends process $1 and waits for it, only while it is still this script's
# own child running the program $2: a number that names another process by
# now, or none, gets no signal.
end_own() {
  local pid=$1 program
  [[ $pid =~ ^[0-9]+$ ]] && ((pid > 1)) || return 0
  program=$(command -v "$2") || return 0
  # The parent is the second field after the command name's closing parenthesis.
  [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d ' ' -f 2)" = "$BASHPID" ] || return 0
  [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$program")" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
# Ends the terminal and the X server, so that nothing is left running, and
# removes the folder made above.
cleanup() {
  end_own "$terminal" xterm
  end_own "$server" Xvfb
  rm -rf "$work"
}
trap cleanup EXIT
if (($# == 2)); then
  for scheme in "$@"; do
    mkdir "$work/$scheme"
    ./build/make_sample_cnf "$work/$scheme" >/dev/null
    ./build/palettemaster --import "$scheme" "$work/$scheme" >/dev/null
  done
elif (($# == 0)); then
  ./build/make_sample_cnf "$work" >/dev/null
else
  echo "usage: scripts/screenshot.sh [SCHEME SCHEME]" >&2
  exit 2
fi

# A display number that no X server holds: no lock file and nothing
# listening on its socket.
display_is_free() {
  local socket=/tmp/.X11-unix/X$1
  [ ! -e "/tmp/.X$1-lock" ] || return 1
  if command -v ss >/dev/null; then
    # The socket file and the abstract socket of the same name, as Linux X
    # servers listen on both.
    ! ss -xlH 2>/dev/null | tr -s ' ' '\n' | grep -qxF -e "$socket" -e "@$socket"
  else
    [ ! -e "$socket" ]
  fi
}
number=""
for candidate in $(seq 90 199); do
  if display_is_free "$candidate"; then number=$candidate; break; fi
done
[ -n "$number" ] || { echo "no free X display number between 90 and 199" >&2; exit 1; }
display=:$number
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
started=""
for _ in $(seq 100); do
  if xwininfo -display "$display" -root >/dev/null 2>&1; then started=yes; break; fi
  sleep 0.05
done
[ -n "$started" ] || { echo "the X server did not start on $display" >&2; exit 1; }

# Shoots the editor started in folder $1 into the image file $2.
shoot() {
  local title=palettemaster-$RANDOM
  xterm -display "$display" -geometry 80x25+0+0 -tn xterm-256color -fa 'DejaVu Sans Mono' -fs 13 \
    -bg black -fg grey -b 0 -T "$title" -e sh -c "cd '$1' && exec '$PWD/build/palettemaster'" &
  terminal=$!
  local window=""
  for _ in $(seq 200); do
    window=$(xwininfo -display "$display" -name "$title" 2>/dev/null | awk '/Window id:/ {print $4}') || true
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "the terminal did not start" >&2; exit 1; }
  sleep 1.5  # the terminal's first paint; nothing here to poll for
  xwd -display "$display" -id "$window" -silent | xwdtopnm 2>/dev/null > "$2"
  end_own "$terminal" xterm
  terminal=""
}

if (($# == 2)); then
  shoot "$work/$1" "$work/left.pnm"
  shoot "$work/$2" "$work/right.pnm"
  # A black gap between the two, as between two windows.
  pnmpad -black -right=16 "$work/left.pnm" > "$work/padded.pnm"
  pnmcat -lr -jtop "$work/padded.pnm" "$work/right.pnm" | pnmtopng > doc/schemes.png
  echo "wrote doc/schemes.png"
else
  shoot "$work" "$work/shot.pnm"
  pnmtopng < "$work/shot.pnm" > doc/screenshot.png
  echo "wrote doc/screenshot.png"
fi
