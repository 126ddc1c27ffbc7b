#!/usr/bin/env bash
# Runs a command on a real X server with a window manager: a virtual screen
# (Xvfb) of the given size with openbox on it, the command with DISPLAY set
# and Qt's X platform. Everything it starts ends with it; the command is
# stopped after TIMEOUT seconds (default 600).
# Exits 77 with a line that says why when no display starts.
# Usage: scripts/xdesktop.sh WIDTHxHEIGHT COMMAND [ARG ...]
set -u
if [ $# -lt 2 ]; then
  echo "Uso: $0 ANCHOxALTO ORDEN [ARGUMENTO ...]" >&2
  exit 2
fi
SIZE="$1"
shift
TIMEOUT="${VZ_XTIMEOUT:-600}"

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "xdesktop.sh: no display: $tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/vz-x.XXXXXX")" || exit 1
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display number no other server holds: Xvfb writes the one it took.
Xvfb -displayfd 3 -screen 0 "${SIZE}x24" -nolisten tcp -noreset 3>"$WORK/display" \
  >"$WORK/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$WORK/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "xdesktop.sh: no display: Xvfb did not start ($(tail -1 "$WORK/xvfb.log"))"
  exit 77
fi
export DISPLAY=":$(head -1 "$WORK/display")"

# The window manager, once it holds the screen.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "xdesktop.sh: no display: openbox did not start ($(tail -1 "$WORK/openbox.log"))"
  exit 77
fi

export QT_QPA_PLATFORM=xcb
timeout --kill-after=10 "$TIMEOUT" "$@"
