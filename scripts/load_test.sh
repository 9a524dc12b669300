#!/usr/bin/env bash
# The load test by hand: the shipped level with 10,000 enemies, 2,000 live shots and 200
# navigating agents for 10 minutes of game time, on the release build (bench/load_test.cpp).
# Prints the frame times, the memory each game minute and how the level ended; fails when a
# frame took more than 33 ms, the memory grew more than 10% after the first minute, or the level
# did not end by its clock.
#
#   scripts/load_test.sh [--minutes M] [--enemies N] [--shots S] [--agents A]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target load_test -j "${LOAD_BUILD_JOBS:-6}"
build/release/bench/load_test "$@"
