#!/usr/bin/env bash
# Builds (Release) and runs the benchmarks under nice, printing their figures
# and the machine's load before and after (figures are medians, ours beside
# plain SQLite's in the same run; other programs' load still slows both).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF -DVZ_BENCH=ON >/dev/null
cmake --build "$ROOT/build/bench" --target vz_bench -j "${VZ_BENCH_JOBS:-6}"
export QT_QPA_PLATFORM=offscreen
# The large fleet's data is made once and kept here between runs.
export VZ_BENCH_DATA="${VZ_BENCH_DATA:-$ROOT/build/bench/data}"
echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
status=0
nice "$ROOT/build/bench/vz_bench" "$@" || status=$?
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
exit $status
