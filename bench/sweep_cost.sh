#!/usr/bin/env bash
# What a sweep costs against doing it by hand: bench-sweep-cost's sweep of
# one skill's field over V values (one parse; V round robins when the
# catalogue's own value is among the values, whose figures are the base's,
# V + 1 when it is not) against V tournaments of folders whose Skills.xml
# has each value written in (V parses, V round robins), as callgrind
# instruction counts of the two, each counted between the program's start
# and stop of instrumentation. Without the own value among the values the
# tournaments are counted also with the files' own tournament beside them
# (V + 1), which by hand the same figures need.
#
#   bench/sweep_cost.sh [--build DIR]
#
# Runs the examples (炎 damage 12) and the 100-skill catalogue (炎 damage
# 18) at 10 values and at 3, each with the own value among the values and
# not. Needs valgrind.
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

# Instructions of one mode, then the matches it played, on one line.
count() {
  local out=$scratch/count.out
  local matches
  matches=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
    "$program" "$@" 2>/dev/null | sed -n 's/.*: \([0-9]*\) matches$/\1/p')
  echo "$(sed -n 's/^totals: //p' "$out") $matches"
}

# FOLDER LABEL MATCHES VALUES OWN: OWN is "among" or "not among".
measure() {
  local folder=$1 label=$2 matches=$3 values=$4 own=$5
  local common=(--dir "$folder" --skill 炎 --field damage --values "$values" --matches "$matches")
  local s sm t tm u=0 um=0
  read -r s sm < <(count "${common[@]}" --mode sweep)
  read -r t tm < <(count "${common[@]}" --mode tournaments)
  if [ "$own" = "not among" ]; then
    read -r u um < <(count "${common[@]}" --mode tournaments --with-own yes)
  fi
  awk -v label="$label" -v v="$values" -v own="$own" -v s="$s" -v sm="$sm" -v t="$t" \
    -v tm="$tm" -v u="$u" -v um="$um" 'BEGIN {
    printf "%s, values %s (own value %s): sweep %d instructions (%d matches), tournaments %d (%d matches), sweep / tournaments %.4f (target: at most 1.1)", label, v, own, s, sm, t, tm, s / t
    if (u > 0) printf "; with the own tournament %d (%d matches), sweep / those %.4f", u, um, s / u
    printf "\n" }'
}

# The 10-value lists swap: 0..36/4 holds 12 (the examples' own) and not
# 18 (the 100-skill catalogue's), 2..38/4 the other way round.
examples="examples/, 200 matches per pair"
hundred="100-skill catalogue, 4 matches per pair"
measure "$root/examples" "$examples" 200 0..36/4 among
measure "$root/examples" "$examples" 200 2..38/4 "not among"
measure "$root/examples" "$examples" 200 6,12,18 among
measure "$root/examples" "$examples" 200 7,13,19 "not among"
measure "$fixture" "$hundred" 4 2..38/4 among
measure "$fixture" "$hundred" 4 0..36/4 "not among"
measure "$fixture" "$hundred" 4 6,12,18 among
measure "$fixture" "$hundred" 4 7,13,19 "not among"
