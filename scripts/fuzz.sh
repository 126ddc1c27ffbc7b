#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time;
# fails when any target found a crash (after running them all).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
#        scripts/fuzz.sh --run-only BUILD_DIR [SECONDS]   (targets already built)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--run-only" ]; then
  BUILD="$2"
  SECONDS_EACH="${3:-60}"
else
  SECONDS_EACH="${1:-60}"
  BUILD="$ROOT/build/fuzz"
  "$ROOT/scripts/install-deps.sh" clang libclang-rt-14-dev
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVZ_FUZZ=ON -DVZ_TESTS=OFF -DVZ_BENCH=OFF >/dev/null
  cmake --build "$BUILD"
fi
export QT_QPA_PLATFORM=offscreen
failed=()
for target in "$BUILD"/fuzz_*; do
  # The build's fuzz_*_autogen folders are not targets.
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$BUILD/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name (${SECONDS_EACH}s)"
  if ! "$target" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 "$corpus"; then
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "crashes found by: ${failed[*]}" >&2
  exit 1
fi
