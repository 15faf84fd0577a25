#!/usr/bin/env bash
# Shows that two builds write the same logs: plays random catalogues
# (bench/random_catalogue.py, seeds FROM to TO) and the fixtures, 20 matches
# each, with bench-match-lines of both builds and compares the hashes of the
# logs; then plays a tournament of 10 matches per ordered pair on each with
# the battle-lab of both builds and compares their JSON files, which hold
# every figure of every match. Prints every input whose logs or figures
# differ; exits with 1 if any does.
#
#   bench/same_logs.sh BUILD_A BUILD_B [FROM TO]      (default seeds 1 to 200)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ] && [ $# -ne 4 ]; then
  echo "usage: bench/same_logs.sh BUILD_A BUILD_B [FROM TO]" >&2
  exit 2
fi
a="$1/bench/bench-match-lines"
b="$2/bench/bench-match-lines"
lab_a="$1/battle-lab"
lab_b="$2/battle-lab"
from=${3:-1}
to=${4:-200}
for program in "$a" "$b" "$lab_a" "$lab_b"; do
  [ -x "$program" ] || { echo "same_logs.sh: $program is missing" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-same-XXXXXX")
trap 'rm -rf "$work"' EXIT

differ=0
compare() {  # label skills roster
  local ha hb
  ha=$("$a" "$2" "$3" --matches 20 2>&1 | awk '{print $NF}')
  hb=$("$b" "$2" "$3" --matches 20 2>&1 | awk '{print $NF}')
  if [ "$ha" != "$hb" ]; then
    echo "differ: $1 ($ha, $hb)"
    differ=1
  fi
  mkdir -p "$work/t"
  cp "$2" "$work/t/Skills.xml"
  cp "$3" "$work/t/chara.txt"
  local program
  for program in "$lab_a" "$lab_b"; do
    "$program" tournament --folder "$work/t" --matches 10 --seed 0 --jobs 1 --quiet \
      --json "$work/t/$([ "$program" = "$lab_a" ] && echo a || echo b).json" >/dev/null 2>&1 ||
      echo "tournament failed: $1 ($program)" >"$work/t/$([ "$program" = "$lab_a" ] && echo a || echo b).json"
  done
  if ! cmp -s "$work/t/a.json" "$work/t/b.json"; then
    echo "differ: $1 (tournament JSON)"
    differ=1
  fi
}
for input in runaway flood tax-storm reversal-storm column-scan; do
  compare "$input" "$root/bench/fixtures/$input/Skills.xml" "$root/bench/fixtures/$input/chara.txt"
done
compare skills-100 "$root/bench/fixtures/skills-100.xml" "$root/bench/fixtures/chara-100.txt"
compare skills-100-short "$root/bench/fixtures/skills-100.xml" "$root/bench/fixtures/chara-100-short.txt"
compare examples "$root/examples/Skills.xml" "$root/examples/chara.txt"
for seed in $(seq "$from" "$to"); do
  python3 "$root/bench/random_catalogue.py" "$seed" "$work"
  compare "random catalogue $seed" "$work/Skills.xml" "$work/chara.txt"
done
echo "compared the fixtures, the examples and random catalogues $from to $to: $([ $differ -eq 0 ] && echo same logs and figures || echo SOME DIFFER)"
exit $differ
