#!/usr/bin/env bash
# Peak resident memory of battle-lab tournament with the most entries it
# takes (128: the example characters over and over, on the example
# catalogue), at several --jobs, with /usr/bin/time. Also says whether every
# --jobs printed the same figures.
#
#   bench/tournament_memory.sh [--build DIR] [--matches M] [--jobs "1 15 1024"]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
matches=1
jobs_list="1 15 128 1024"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --matches) matches=$2; shift 2 ;;
    --jobs) jobs_list=$2; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "usage: bench/tournament_memory.sh [--build DIR] [--matches M] [--jobs LIST]" >&2; exit 2 ;;
  esac
done
lab="$(cd "$build" && pwd)/battle-lab"
[ -x "$lab" ] || { echo "tournament_memory.sh: $lab is missing; build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "tournament_memory.sh: /usr/bin/time is not installed" >&2; exit 2; }

entries=128
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-tournament-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root/examples/Skills.xml" "$work/"
{
  echo "$entries"
  characters=$(( $(wc -l < "$root/examples/chara.txt") - 1 ))
  for i in $(seq 0 $(( entries - 1 ))); do
    sed -n "$(( i % characters + 2 ))p" "$root/examples/chara.txt"
  done
} > "$work/chara.txt"

printf '%-6s %12s %10s  %s\n' jobs "peak RSS" wall figures
first=""
for jobs in $jobs_list; do
  /usr/bin/time -f '%M %e' -o "$work/time" \
    "$lab" tournament --folder "$work" --matches "$matches" --seed 1 --jobs "$jobs" --quiet \
    > "$work/out.$jobs"
  read -r rss wall < "$work/time"
  same="same as --jobs ${first:-$jobs}"
  if [ -z "$first" ]; then
    first=$jobs
  elif ! cmp -s "$work/out.$first" "$work/out.$jobs"; then
    same="DIFFERENT from --jobs $first"
  fi
  printf '%-6s %9.1f MB %8s s  %s\n' "$jobs" "$(echo "scale=1; $rss / 1024" | bc)" "$wall" "$same"
done
