#!/usr/bin/env bash
# The soak by hand: LEVELS autoplayed levels (default 1,000) one after another in one process,
# every mode with every character through every level in turn, under ASan + UBSan. Any sanitizer
# error or leak stops it; it fails when the heap in use after the last level is more than 10%
# above the heap after the first, or a level did not run to an end. One line per level.
#
#   scripts/soak.sh [LEVELS]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target soak -j "${SOAK_BUILD_JOBS:-6}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s)
build/asan/tests/app/soak "$levels"
echo "soak.sh: $levels levels in $(( $(date +%s) - start )) s"
