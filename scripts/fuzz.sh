#!/usr/bin/env bash
# One fuzz campaign by hand: builds the libFuzzer targets (preset fuzz, clang, ASan + UBSan) and
# fuzzes TARGET from its seed corpus until RUNS executions have been made (default 10 million).
#
#   scripts/fuzz.sh TARGET [RUNS] [-- extra libFuzzer flags]
#   scripts/fuzz.sh list
#
# New inputs that widen coverage go to build/fuzz/corpus/TARGET (not the source tree, so a run
# does not dirty the checkout); crashes, leaks and timeouts go to fuzz/corpus/TARGET/crash-*,
# where they become regression inputs that ctest replays in the ordinary build. Exit status is
# libFuzzer's: 0 when the run ended with no finding. FUZZ_JOBS=N (default 1) runs N processes in
# fork mode, RUNS then counting all of them together.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(png deployment_config scenario scene template promo_descriptor network_b_event
         unlocked_items navmesh)
if [[ $# -lt 1 || $1 == -h || $1 == --help ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if [[ $1 == list ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
target=$1
shift
runs=10000000
if [[ $# -gt 0 && $1 != -- ]]; then runs=$1; shift; fi
[[ ${1:-} == -- ]] && shift
if [[ ! " ${targets[*]} " == *" $target "* ]]; then
  echo "fuzz.sh: no target '$target' (one of: ${targets[*]})" >&2
  exit 2
fi

scripts/setup.sh
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-6}"

seeds=fuzz/corpus/$target
work=build/fuzz/corpus/$target
mkdir -p "$work"
dict=()
[[ -f fuzz/dict/$target.dict ]] && dict=(-dict="fuzz/dict/$target.dict")
# Network B's target keeps one world across inputs (the adapter, its SDK and their queues), so
# nearly every input ends with more allocations than frees and libFuzzer's per-input leak check
# would scan the heap each time (40 times slower). Its leaks are found at exit instead.
leaks=()
[[ $target == network_b_event ]] && leaks=(-detect_leaks=0)
jobs=${FUZZ_JOBS:-1}
mode=()
((jobs > 1)) && mode=(-fork="$jobs" -ignore_crashes=0)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzz.sh: $target, $runs runs, $jobs process(es)"
start=$(date +%s)
set +e
"build/fuzz/fuzz/fuzz_$target" "${mode[@]}" "${dict[@]}" "${leaks[@]}" -runs="$runs" -max_len=8192 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$seeds/" -print_final_stats=1 \
  "$@" "$work" "$seeds"
rc=$?
set -e
echo "fuzz.sh: $target finished in $(( $(date +%s) - start )) s with status $rc"
exit $rc
