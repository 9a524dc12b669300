#!/usr/bin/env bash
# The autoplay bot's balance table: every level of every mode (2-6) with every character (1-5),
# headless, in parallel. Prints wins per mode and level, and every run that was not won.
# With --seeds N each run is played with the seeds 1 to N (the enemies' and traffic's dice), so
# the rare losses that one seed never shows come out: 16 seeds is 4,000 runs, about 2 minutes here.
#
#   scripts/balance.sh [--program PATH] [--levels N] [--seeds N] [-- extra play options, e.g. --touch]
#
# Exit 0 when every run was won, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/src/app/mechashift
levels=10
seeds=1
while (($#)); do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "balance: unknown option $1" >&2; exit 2 ;;
  esac
done
extra=("$@")
if [[ ! -x $program ]]; then
  echo "balance: $program is not built (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi

if ! [[ $levels =~ ^[0-9]+$ && $seeds =~ ^[0-9]+$ ]] || ((levels < 1 || levels > 10 || seeds < 1)); then
  echo "balance: --levels takes 1 to 10 and --seeds a whole number from 1" >&2
  exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for mode in 2 3 4 5 6; do
  for level in $(seq 1 "$levels"); do
    for character in 1 2 3 4 5; do
      for seed in $(seq 1 "$seeds"); do
        echo "$mode $level $character $seed"
      done
    done
  done
done | xargs -P "$(nproc)" -L 1 bash -c '
  # xargs puts mode, level, character and seed after the extra options.
  args=("$@"); n=${#args[@]}
  mode=${args[n-4]} level=${args[n-3]} character=${args[n-2]} seed=${args[n-1]}
  "$0" play --mode "$mode" --level "$level" --character "$character" --seed "$seed" --autoplay \
    "${args[@]:0:n-4}" >"'"$out"'/$mode-$level-$character-seed$seed" 2>&1 || true' "$program" "${extra[@]}" || true

printf 'level'; for mode in 2 3 4 5 6; do printf '  mode %d' "$mode"; done; echo
lost=0
for level in $(seq 1 "$levels"); do
  printf '%5d' "$level"
  for mode in 2 3 4 5 6; do
    wins=0
    for f in "$out/$mode-$level"-*; do
      if grep -q '^outcome *level complete' "$f"; then
        wins=$((wins + 1))
      else
        lost=$((lost + 1))
      fi
    done
    printf '  %4d/%d' "$wins" $((5 * seeds))
  done
  echo
done
if ((lost)); then
  echo "not won:"
  for f in "$out"/*; do
    grep -q '^outcome *level complete' "$f" || echo "  $(basename "$f"): $(grep -m1 '^outcome' "$f" || tail -n 1 "$f")"
  done
  exit 1
fi
echo "every run won ($((levels * 25 * seeds)) of $((levels * 25 * seeds)))"
