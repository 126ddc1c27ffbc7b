#!/usr/bin/env bash
# Writes a PNG of every registered window into FOLDER, for a person to look
# at: the windows as the window test opens them, over its small set of data,
# on each tab, with each group shown and after each change its data brings,
# on a screen of 1280 x 720, and hoja-de-contactos.png, all of them small on
# one picture by kind. Faults the test finds are printed.
# With --x SIZE[,SIZE...] the windows are opened on a real X server with a
# window manager (scripts/xdesktop.sh) of each size, the pictures of each in
# FOLDER/SIZE, grabbed from the screen with the window manager's frames.
# Usage: [VZ_GALLERY_BUILD=BUILD] scripts/gallery.sh [--x 1366x768,1280x720] FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SIZES=""
if [ $# -ge 1 ] && [ "$1" = "--x" ]; then
  SIZES="${2:-}"
  shift 2 || true
fi
if [ $# -ne 1 ] || { [ -z "$SIZES" ] && [ "${1:0:2}" = "--" ]; }; then
  echo "Uso: $0 [--x ANCHOxALTO[,ANCHOxALTO...]] CARPETA" >&2
  exit 2
fi
mkdir -p "$1"
FOLDER="$(cd "$1" && pwd)"
# A build folder of one's own (VZ_GALLERY_BUILD) is used as it is configured.
BUILD="${VZ_GALLERY_BUILD:-}"
if [ -z "$BUILD" ]; then
  BUILD="$ROOT/build/gallery"
  "$ROOT/scripts/install-deps.sh"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target test_app

# One walk over the windows into $1, on the screen the command before it gives.
walk() {
  local into="$1"
  shift
  local status=0
  VZ_GALLERY="$into" "$@" "$ROOT/scripts/test-env.sh" "$BUILD/test_app" \
    --gtest_filter='WindowsTest.*:WindowOnScreen.*' >"$into/gallery.log" 2>&1 || status=$?
  local count
  count=$(find "$into" -maxdepth 1 -name '*.png' ! -name hoja-de-contactos.png | wc -l)
  echo "$count imágenes en $into (todas juntas: $into/hoja-de-contactos.png)"
  if [ "$status" -eq 77 ]; then
    tail -1 "$into/gallery.log" >&2
  elif [ "$status" -ne 0 ]; then
    grep -E '^[A-Za-z?].* / |^\?' "$into/gallery.log" || true
    echo "La prueba de ventanas encontró fallas (detalle en $into/gallery.log)." >&2
  fi
  return "$status"
}

status=0
if [ -z "$SIZES" ]; then
  walk "$FOLDER" env || status=$?
else
  IFS=',' read -ra each <<<"$SIZES"
  for size in "${each[@]}"; do
    mkdir -p "$FOLDER/$size"
    walk "$FOLDER/$size" "$ROOT/scripts/xdesktop.sh" "$size" || status=$?
  done
fi
exit "$status"
