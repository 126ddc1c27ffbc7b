#!/usr/bin/env bash
# Runs a test binary with the environment every test expects: the offscreen
# platform, the leak suppressions, and a temporary folder of its own (TMPDIR,
# also its runtime folder for the single-instance lock) that is removed when
# the binary ends. The folder is in memory where /dev/shm has room: table
# files are synced to disk on every change, which on a disk is most of a
# test's time.
#
# The sanitizer runtime of gcc 12 takes a dynamic TLS block whose address
# happens to lie 16 bytes past a page for an old glibc's, and reads its range
# from the two words before it, which are the allocator's chunk header. The
# leak check at exit then scans that range and dies ("Tracer caught signal
# 11 ... LeakSanitizer has encountered a fatal error") after the test passed.
# Without the interception the check still scans those blocks: they are heap
# chunks reached from the thread's TLS. Should the checker itself still die,
# the binary runs once more and the run says so (in $VZ_RERUN_LOG, which
# test.sh prints).
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

base=/tmp
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1048576 ]; then
  base=/dev/shm
fi
TMPDIR="$(mktemp -d "$base/vz-test.XXXXXX")" || exit 1
log="$(mktemp "$base/vz-test-log.XXXXXX")" || exit 1
export TMPDIR XDG_RUNTIME_DIR="$TMPDIR"
trap 'rm -rf "$TMPDIR" "$log" "$log.status"' EXIT
trap 'exit 130' INT TERM

# Runs the binary with both its outputs also copied to $log; returns its
# status.
run() {
  : >"$log"
  { { { "$@" 3>&-; echo $? >"$log.status"; } | tee -a "$log" 3>&-; } 2>&1 1>&3 3>&- |
    tee -a "$log" >&2 3>&-; } 3>&1
  return "$(cat "$log.status")"
}

# Whether the last run's only fault was the leak checker's own crash.
checkerCrashed() {
  grep -q '^Tracer caught signal' "$log" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
    ! grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|^\[  FAILED  \]' "$log"
}

run "$@"
status=$?
if [ "$status" -ne 0 ] && checkerCrashed; then
  note="the leak checker crashed at the exit of a passing run of: $*; it runs once more"
  echo "test-env.sh: $note" >&2
  [ -n "${VZ_RERUN_LOG:-}" ] && echo "$note" >>"$VZ_RERUN_LOG"
  rm -rf "$TMPDIR" && mkdir -p "$TMPDIR" || exit 1
  run "$@"
  status=$?
fi
exit $status
