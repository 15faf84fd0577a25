#!/usr/bin/env bash
# Runs skill-battle on the worst-case catalogues, each under a time cap, and
# prints per input the median wall time of a few runs, the size of the log
# and the turns that reached the bound on selection cycles. A run the cap
# stops is reported as such, with how far it got: the tax storm writes tens
# of GB unless the log is bounded, so it is always measured under the cap.
#
#   bench/worst_cases.sh [--runs N] [--cap SECONDS] [--build DIR]
#
# The log of each run is removed as soon as it is measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
cap=10
build="$root/build-bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --cap) cap=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "usage: bench/worst_cases.sh [--runs N] [--cap SECONDS] [--build DIR]" >&2; exit 2 ;;
  esac
done
program="$(cd "$build" && pwd)/skill-battle"
[ -x "$program" ] || { echo "worst_cases.sh: $program is missing; build first (bench/run.sh)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-worst-XXXXXX")
trap 'rm -rf "$work"' EXIT

for input in tax-storm reversal-storm column-scan; do
  cp "$root/bench/fixtures/$input/Skills.xml" "$root/bench/fixtures/$input/chara.txt" "$work/"
  times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    status=0
    (cd "$work" && timeout "$cap" "$program" >/dev/null 2>stderr.txt) || status=$?
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
    bytes=$(stat -c %s "$work/resultia.txt" 2>/dev/null || echo 0)
    bounded=$(grep -c 'selection cycles' "$work/stderr.txt" || true)
    rm -f "$work/resultia.txt"
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  if [ "$status" -eq 124 ]; then
    outcome="stopped by the ${cap} s cap"
  else
    outcome="exit status $status"
  fi
  printf '%-15s median %6.2f s over %d runs, log %d bytes, %d turns at the bound, %s\n' \
    "$input" "$median" "$runs" "$bytes" "$bounded" "$outcome"
done
