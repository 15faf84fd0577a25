#!/usr/bin/env bash
# Instructions of the whole skill-battle run against the bare parse of the
# same catalogue by the baseline of the same kind (bench-baseline-static for
# the static build), under callgrind, on the short input (examples/) and the
# long one (the 100-skill catalogue). Counts do not depend on the machine's
# load. The clock is fixed (tests/fixed_clock.cpp, preloaded), so that every
# run plays the same match.
#
#   bench/whole_run.sh [--build DIR] [--clock SECONDS] [--keep DIR]
#
# --keep DIR leaves the callgrind files there, for callgrind_annotate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
clock=1700000000
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --clock) clock=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "usage: bench/whole_run.sh [--build DIR] [--clock SECONDS] [--keep DIR]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
command -v valgrind >/dev/null || { echo "whole_run.sh: valgrind is not installed" >&2; exit 2; }
program="$build/skill-battle"
baseline="$build/bench/bench-baseline-static"
[ -x "$baseline" ] || baseline="$build/bench/bench-baseline"
for p in "$program" "$baseline"; do
  [ -x "$p" ] || { echo "whole_run.sh: $p is missing; build first" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-whole-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
preload="$work/fixed_clock.so"
"${CXX:-c++}" -shared -fPIC -O2 -o "$preload" "$root/tests/fixed_clock.cpp"

# Total instructions of one program run under callgrind, in the current folder.
instructions() {
  local name=$1
  shift
  local out="$work/callgrind.$name"
  env LD_PRELOAD="$preload" BATTLE_FIXED_CLOCK="$clock" \
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$work/valgrind.log" ||
    { cat "$work/valgrind.log" >&2; echo "whole_run.sh: $* failed" >&2; exit 1; }
  [ -z "$keep" ] || cp "$out" "$keep/"
  sed -n 's/^summary: //p' "$out"
}

[ -z "$keep" ] || mkdir -p "$keep"
printf '%-8s %14s %14s %7s\n' input skill-battle baseline ratio
for input in short long; do
  dir="$work/$input"
  mkdir -p "$dir"
  case $input in
    short) cp "$root/examples/Skills.xml" "$root/examples/chara.txt" "$dir/" ;;
    long)
      cp "$root/bench/fixtures/skills-100.xml" "$dir/Skills.xml"
      cp "$root/bench/fixtures/chara-100.txt" "$dir/chara.txt"
      ;;
  esac
  cd "$dir"
  whole=$(instructions "$input.skill-battle" "$program")
  [ -s resultia.txt ] || { echo "whole_run.sh: skill-battle wrote no log on $input" >&2; exit 1; }
  bare=$(instructions "$input.baseline" "$baseline" Skills.xml)
  printf '%-8s %14s %14s %7s\n' "$input" "$whole" "$bare" "$(echo "scale=3; $whole / $bare" | bc)"
done
