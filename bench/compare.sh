#!/usr/bin/env bash
# Times the whole program (skill-battle) against the baseline that only
# starts the XML library, parses the catalogue with a handler that does
# nothing and shuts the library down, on the same input: alternating pairs
# A B A B ..., each in a temporary folder holding the two input files.
# Prints the median of the pair ratios program time / baseline time.
#
#   bench/compare.sh [--pairs N] [--warmup N] [--build DIR] [--split] [--also PROGRAM]...
#                    SKILLS.xml CHARA.txt
#
# DIR is the build folder holding skill-battle and bench/ (default:
# build-bench at the top of the project). Both programs must exit with
# status 0 on every run, and the program must write resultia.txt.
# --split also times bench-load-only (the program's catalogue start-up and
# nothing else) against the baseline and against the program, to show how
# the program's extra time divides between the reader and the match.
# --also times a further program (e.g. skill-battle of another build, given
# by its absolute path) in the same rounds, against the same baseline.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=200
warmup=10
build="$root/build-bench"
split=0
also=()
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --split) split=1; shift ;;
    --also) also+=(--also "$2"); shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: bench/compare.sh [--pairs N] [--warmup N] [--build DIR] [--split] [--also PROGRAM]... SKILLS.xml CHARA.txt" >&2
  exit 2
fi
skills=$1
roster=$2
build=$(cd "$build" && pwd)
program="$build/skill-battle"
baseline="$build/bench/bench-baseline"
timer="$build/bench/bench-pair-timer"
load_only="$build/bench/bench-load-only"
for f in "$program" "$baseline" "$timer" "$load_only"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing; build first (bench/run.sh)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$skills" "$work/Skills.xml"
cp "$roster" "$work/chara.txt"

echo "input: $skills + $roster"
echo "== skill-battle / bench-baseline"
"$timer" --pairs "$pairs" --warmup "$warmup" --dir "$work" --a "$program" --b "$baseline" "${also[@]}"
if [ "$split" -eq 1 ]; then
  cp "$work/stderr-a.txt" "$work/stderr-program.txt"
  echo "== bench-load-only / bench-baseline (what the catalogue reader adds)"
  "$timer" --pairs "$pairs" --warmup "$warmup" --dir "$work" --a "$load_only" --b "$baseline"
  echo "== skill-battle / bench-load-only (what roster, match and log add)"
  "$timer" --pairs "$pairs" --warmup "$warmup" --dir "$work" --a "$program" --b "$load_only"
  cp "$work/stderr-program.txt" "$work/stderr-a.txt"
fi

if [ ! -s "$work/resultia.txt" ]; then
  echo "compare.sh: the program wrote no resultia.txt" >&2
  exit 1
fi
log_bytes=$(stat -c %s "$work/resultia.txt")
echo "resultia.txt: $log_bytes bytes"
if [ -s "$work/stderr-a.txt" ]; then
  echo "program's stderr (last run): $(wc -l <"$work/stderr-a.txt") lines, first: $(head -n 1 "$work/stderr-a.txt")"
fi
