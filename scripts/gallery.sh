#!/usr/bin/env bash
# Writes a PNG of every registered window into FOLDER, for a person to look
# at: the windows as the window test opens them, over its small set of data,
# on a screen of 1280 x 720, and hoja-de-contactos.png, all of them small on
# one picture by kind. Faults the test finds are printed.
# Usage: scripts/gallery.sh FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 1 ]; then
  echo "Uso: $0 CARPETA" >&2
  exit 2
fi
mkdir -p "$1"
FOLDER="$(cd "$1" && pwd)"
BUILD="$ROOT/build/gallery"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target test_app

status=0
VZ_GALLERY="$FOLDER" "$ROOT/scripts/test-env.sh" "$BUILD/test_app" \
  --gtest_filter='WindowsTest.*' >"$FOLDER/gallery.log" 2>&1 || status=$?
count=$(find "$FOLDER" -maxdepth 1 -name '*.png' ! -name hoja-de-contactos.png | wc -l)
echo "$count imágenes en $FOLDER (todas juntas: $FOLDER/hoja-de-contactos.png)"
if [ "$status" -ne 0 ]; then
  grep -E '^[A-Za-z?].* / |^\?' "$FOLDER/gallery.log" || true
  echo "La prueba de ventanas encontró fallas (detalle en $FOLDER/gallery.log)." >&2
fi
exit "$status"
