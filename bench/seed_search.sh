#!/usr/bin/env bash
# Times battle-lab seed over the whole 32-bit range: a reference log whose
# modification time lies far from its seed, so the day around the file's
# time holds no fitting seed and every seed is tried, on all cores.
#
#   bench/seed_search.sh [--runs N] [--build DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
build="$root/build-bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "usage: bench/seed_search.sh [--runs N] [--build DIR]" >&2; exit 2 ;;
  esac
done
lab="$(cd "$build" && pwd)/battle-lab"
[ -x "$lab" ] || { echo "seed_search.sh: $lab is missing; build first (bench/run.sh)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-seed-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root/tests/fixtures/golden/match-1/resultia.txt" "$work/"
expected=$(cat "$root/tests/fixtures/golden/match-1/seed")
touch -d @0 "$work/resultia.txt"

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  found=$("$lab" seed --quiet "$work/resultia.txt")
  end=$(date +%s.%N)
  [ "$found" = "seed $expected" ] || { echo "seed_search.sh: found '$found', not seed $expected" >&2; exit 1; }
  times+=("$(echo "$end - $start" | bc)")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
printf 'seed over all 2^32 seeds: median %.2f s over %d runs on %d cores (found %s)\n' \
  "$median" "$runs" "$(nproc)" "$found"
