#!/usr/bin/env bash
# Runs a test program on a desktop of its own: an X server in memory (Xvfb)
# with a small window manager (openbox), for what the offscreen platform
# cannot show: window frames, placement by the window manager, focus, popups.
#
#   on-desktop.sh PROGRAM [ARGUMENTS...]
#
# Exits 77, which ctest counts as skipped, when no X server can be started.
set -u

folder=$(mktemp -d "${TMPDIR:-/tmp}/velmora-desktop.XXXXXX")
server=
manager=
finish() {
  [[ -n $manager ]] && kill "$manager" 2>/dev/null
  [[ -n $server ]] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$folder"
}
trap finish EXIT

# Xvfb picks a free display itself and writes its number once it listens.
# Without -noreset it would start over whenever its last client leaves, as
# the first probe for the window manager does, and drop a window manager
# connecting at that moment.
mkfifo "$folder/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
if ! read -r -t 30 number <"$folder/display"; then
  echo "SKIPPED: Xvfb could not start an X server:" >&2
  cat "$folder/xvfb.log" >&2
  exit 77
fi
export DISPLAY=":$number"

# The window manager is ready once it has announced itself on the root window.
openbox --sm-disable >"$folder/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$manager" 2>/dev/null || {
    echo "openbox ended on display :$number; its log, then the X server's:" >&2
    cat "$folder/openbox.log" "$folder/xvfb.log" >&2
    kill -0 "$server" 2>/dev/null || echo "The X server has ended." >&2
    exit 1
  }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
