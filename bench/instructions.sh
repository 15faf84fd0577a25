#!/usr/bin/env bash
# Instructions per match of a one-thread tournament whose logs go nowhere,
# as `battle-lab tournament` plays it, counted by callgrind (independent of
# the machine's load), on three inputs:
#   examples      examples/ (4 entries, 12 ordered pairs, matches of a few turns)
#   100 short     fixtures/skills-100.xml + fixtures/chara-100-short.txt
#                 (2 entries, 300 hit points: matches of a few turns)
#   100 long      fixtures/skills-100.xml + fixtures/chara-100.txt
#                 (2 entries, 30000 hit points: all 50 turns)
#
#   bench/instructions.sh [--build DIR] [--keep DIR] [--scale K]
#
# Each input's tournament is played twice under callgrind, with M and 2M
# matches per ordered pair (seed 0); the difference of the two counts over
# the M more matches of every pair is what one match costs in a tournament:
# reading the files, starting the XML library, setting the tournament up and
# writing its table are the same in both runs and drop out. The figure is the
# mean over the seeds M to 2M - 1 of every pair. --scale K multiplies every M
# (more seeds, slower). Without --build, a Release tree is configured and
# built in build-bench (as bench/run.sh does); --build DIR uses the
# battle-lab of an existing build as it is, e.g. one of an earlier commit.
# --keep DIR keeps the callgrind files of the 2M runs there, for
# callgrind_annotate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=""
keep=""
scale=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --keep) mkdir -p "$2"; keep=$(cd "$2" && pwd); shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) echo "usage: bench/instructions.sh [--build DIR] [--keep DIR] [--scale K]" >&2; exit 2 ;;
  esac
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
if [ -z "$build" ]; then
  build="$root/build-bench"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBATTLE_TESTS=OFF >/dev/null
  cmake --build "$build" --target battle-lab >/dev/null
fi
lab="$build/battle-lab"
[ -x "$lab" ] || { echo "no battle-lab in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions callgrind counts in one tournament of matches per pair.
count() {
  local folder=$1 matches=$2 out=$3
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$lab" tournament --folder "$folder" --matches "$matches" --seed 0 --jobs 1 --quiet \
    2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# One input: label, catalogue, roster, matches per pair.
measure() {
  local label=$1 skills=$2 roster=$3 matches=$(($4 * scale))
  local folder="$work/$label"
  mkdir -p "$folder"
  cp "$skills" "$folder/Skills.xml"
  cp "$roster" "$folder/chara.txt"
  local entries pairs small large out
  entries=$(head -n 1 "$roster" | tr -dc '0-9')
  pairs=$((entries * (entries - 1)))
  out=/dev/null
  [ -n "$keep" ] && out="$keep/callgrind.$label"
  small=$(count "$folder" "$matches" /dev/null)
  large=$(count "$folder" $((2 * matches)) "$out")
  if [ -z "$small" ] || [ -z "$large" ]; then
    echo "$label: battle-lab tournament failed under callgrind" >&2
    exit 1
  fi
  printf '%-10s %4d pairs x %4d matches: %10d instructions a match\n' "$label" "$pairs" \
    "$matches" $(((large - small) / (pairs * matches)))
}

echo "battle-lab: $lab"
measure examples examples/Skills.xml examples/chara.txt 20
measure 100-short bench/fixtures/skills-100.xml bench/fixtures/chara-100-short.txt 50
measure 100-long bench/fixtures/skills-100.xml bench/fixtures/chara-100.txt 10
