#!/usr/bin/env bash
# What a sweep costs against doing it by hand: bench-sweep-cost's sweep of
# one skill's field over V values (one parse, V + 1 round robins) against
# V tournaments of folders whose Skills.xml has each value written in (V
# parses, V round robins), as callgrind instruction counts of the two,
# each counted between the program's start and stop of instrumentation.
#
#   bench/sweep_cost.sh [--build DIR]
#
# Runs the examples (炎 damage) and the 100-skill catalogue (炎 damage) at
# 10 values and at 3. Needs valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;;
    *) echo "usage: $0 [--build DIR]" >&2; exit 2 ;;
  esac
  shift 2
done
program="$build/bench/bench-sweep-cost"
if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed: no instruction counts" >&2
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fixture="$scratch/fixture"
mkdir "$fixture"
cp "$root/bench/fixtures/skills-100.xml" "$fixture/Skills.xml"
cp "$root/bench/fixtures/chara-100.txt" "$fixture/chara.txt"

# FOLDER LABEL MATCHES VALUES
measure() {
  local folder=$1 label=$2 matches=$3 values=$4
  local common=(--dir "$folder" --skill 炎 --field damage --values "$values" --matches "$matches")
  declare -A counts matches_played
  for mode in sweep tournaments; do
    matches_played[$mode]=$(valgrind --tool=callgrind --instr-atstart=no \
      --callgrind-out-file="$scratch/$mode.out" "$program" "${common[@]}" --mode "$mode" \
      2>/dev/null | sed -n 's/.*: \([0-9]*\) matches$/\1/p')
    counts[$mode]=$(sed -n 's/^totals: //p' "$scratch/$mode.out")
  done
  awk -v label="$label" -v v="$values" -v s="${counts[sweep]}" -v t="${counts[tournaments]}" \
    -v sm="${matches_played[sweep]}" -v tm="${matches_played[tournaments]}" 'BEGIN {
    printf "%s, values %s: sweep %d instructions (%d matches), tournaments %d (%d matches), sweep / tournaments %.4f (target: at most 1.1)\n", label, v, s, sm, t, tm, s / t }'
}

for values in 0..36/4 6,12,18; do
  measure "$root/examples" "examples/, 200 matches per pair" 200 "$values"
  measure "$fixture" "100-skill catalogue, 4 matches per pair" 4 "$values"
done
