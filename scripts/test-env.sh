#!/usr/bin/env bash
# Runs a test binary with the environment every test expects: the offscreen
# platform, the leak suppressions, and a temporary folder of its own (TMPDIR,
# also its runtime folder for the single-instance lock) that is removed when
# the binary ends. The folder is in memory where /dev/shm has room: table
# files are synced to disk on every change, which on a disk is most of a
# test's time.
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

base=/tmp
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1048576 ]; then
  base=/dev/shm
fi
TMPDIR="$(mktemp -d "$base/vz-test.XXXXXX")" || exit 1
export TMPDIR XDG_RUNTIME_DIR="$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
trap 'exit 130' INT TERM
"$@"
