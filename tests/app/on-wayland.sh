#!/usr/bin/env bash
# Runs a test program on a Wayland desktop of its own: weston's headless
# compositor, with the program on Qt's Wayland platform.
#
#   on-wayland.sh PROGRAM [ARGUMENTS...]
#
# Exits 77, which ctest counts as skipped, when weston or Qt's Wayland
# platform is not installed.
set -u
command -v weston >/dev/null || { echo "SKIPPED: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "SKIPPED: Qt's Wayland platform is not installed (package qt6-wayland)"; exit 77; }

runtime=$(mktemp -d "${TMPDIR:-/tmp}/velmora-wayland.XXXXXX")  # private, 0700, as Wayland wants it
compositor=
finish() {
  [[ -n $compositor ]] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
  rm -rf "$runtime"
}
trap finish EXIT

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=velmora-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
  --log="$runtime/weston.log" &
compositor=$!
# The compositor is ready once its socket is there.
for _ in $(seq 300); do
  [[ -S $runtime/$WAYLAND_DISPLAY ]] && break
  kill -0 "$compositor" 2>/dev/null || { echo "weston ended; its log:" >&2; cat "$runtime/weston.log" >&2; exit 1; }
  sleep 0.1
done
[[ -S $runtime/$WAYLAND_DISPLAY ]] || { echo "weston did not open its socket" >&2; exit 1; }

unset DISPLAY
QT_QPA_PLATFORM=wayland "$@"
