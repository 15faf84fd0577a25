#!/usr/bin/env bash
# What an ablation costs beside its matches: bench-ablation-cost's ablation
# of one entry against the same matches played as tournaments, first as
# callgrind instruction counts of the two (each counted between the
# program's start and stop of instrumentation), then in one alternating run.
#
#   bench/ablation_cost.sh [--build DIR] [--dir FOLDER] [--entry I] [--matches M] [--rounds R]
#
# Defaults: build-bench, examples/, entry 1 (eight skills), 200 matches per
# ordered pair, 7 rounds. Without valgrind only the alternating run is made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
folder="$root/examples"
entry=1
matches=200
rounds=7
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;;
    --dir) folder=$2 ;;
    --entry) entry=$2 ;;
    --matches) matches=$2 ;;
    --rounds) rounds=$2 ;;
    *) echo "usage: $0 [--build DIR] [--dir FOLDER] [--entry I] [--matches M] [--rounds R]" >&2; exit 2 ;;
  esac
  shift 2
done
program="$build/bench/bench-ablation-cost"
common=(--dir "$folder" --entry "$entry" --matches "$matches")

if command -v valgrind >/dev/null; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  declare -A counts
  for mode in ablate tournaments; do
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$scratch/$mode.out" \
      "$program" "${common[@]}" --mode "$mode" 2>/dev/null
    counts[$mode]=$(sed -n 's/^totals: //p' "$scratch/$mode.out")
  done
  awk -v a="${counts[ablate]}" -v t="${counts[tournaments]}" 'BEGIN {
    printf "instructions: ablation %d, tournaments %d, ablation / tournaments %.4f (target: at most 1.1)\n", a, t, a / t }'
fi
"$program" "${common[@]}" --mode alternate --rounds "$rounds"
