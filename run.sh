#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the program.
# Usage: ./run.sh [DATA_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
DATA="${1:-$HOME/.local/share/vovazozovava}"

"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVZ_TESTS=OFF -DVZ_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/release" --target vovazozovava

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY sin definir)." >&2
  echo "Ejecute el programa con:  xvfb-run ./run.sh ${1:-}" >&2
  exit 1
fi

mkdir -p "$DATA"
cd "$DATA"
exec "$ROOT/build/release/vovazozovava" "${@:2}"
