#!/usr/bin/env bash
# The kill test by hand: a child plays a level with the autoplay bot while rewriting the progress
# record, and is SIGKILLed at KILLS random moments (default 1,000); after each kill the store
# must open cleanly with a whole record and coins that never went down. CI runs the same test
# with 20 kills under the sanitizers (ctest -R KillTest).
#
#   scripts/kill_test.sh [KILLS] [PRESET]     PRESET: release (default) or asan
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
preset=${2:-release}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target program_tests kill_child -j "${KILL_BUILD_JOBS:-6}"
start=$(date +%s)
MECHASHIFT_KILLS=$kills "build/$preset/tests/app/program_tests" \
  --gtest_filter='KillTest.*' --gtest_brief=1
echo "kill_test.sh: $kills kills in $(( $(date +%s) - start )) s"
