#!/usr/bin/env bash
# scripts/fuzz.sh runs every target of a build (not its autogen folders) and
# fails when one of them found a crash.
set -u
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(mktemp -d /tmp/vz_fuzzsh_XXXXXX)"
trap 'rm -rf "$BUILD"' EXIT
target() {  # name, exit status
  printf '#!/bin/sh\ntouch "%s/ran_%s"\nexit %s\n' "$BUILD" "$1" "$2" >"$BUILD/$1"
  chmod +x "$BUILD/$1"
}
mkdir "$BUILD/fuzz_a_autogen" "$BUILD/fuzz_b_autogen"
target fuzz_a 0
target fuzz_b 1
target fuzz_c 0
if "$ROOT/scripts/fuzz.sh" --run-only "$BUILD" 1 >/dev/null 2>&1; then
  echo "a crash of fuzz_b was not reported"
  exit 1
fi
for name in fuzz_a fuzz_b fuzz_c; do
  [ -e "$BUILD/ran_$name" ] || { echo "$name did not run"; exit 1; }
done
rm "$BUILD"/ran_* "$BUILD/fuzz_b"
"$ROOT/scripts/fuzz.sh" --run-only "$BUILD" 1 >/dev/null 2>&1 || { echo "no crash, yet a failure"; exit 1; }
[ -e "$BUILD/ran_fuzz_c" ] || { echo "fuzz_c did not run"; exit 1; }
