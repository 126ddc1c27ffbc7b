#!/usr/bin/env bash
# Builds (Release) and runs the benchmarks, printing their figures.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF -DVZ_BENCH=ON >/dev/null
cmake --build "$ROOT/build/bench" --target vz_bench
export QT_QPA_PLATFORM=offscreen
"$ROOT/build/bench/vz_bench" "$@"
