#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="$ROOT/build/fuzz"
"$ROOT/scripts/install-deps.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVZ_FUZZ=ON -DVZ_TESTS=OFF -DVZ_BENCH=OFF >/dev/null
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
for target in "$BUILD"/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name (${SECONDS_EACH}s)"
  "$target" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 "$corpus"
done
