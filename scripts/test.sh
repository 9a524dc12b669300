#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan, runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${MECHASHIFT_TEST_PRESET:-asan}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
