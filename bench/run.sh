#!/usr/bin/env bash
# Builds a Release tree into build-bench and runs every benchmark:
#   1. the whole program against the bare-parse baseline on the example
#      files and on the 100-skill catalogue (median of pair ratios): the
#      static build, the shared build (build-bench-shared) and the baseline
#      linked statically too, all in one alternating run against the shared
#      baseline;
#   2. the whole program on the two runaway catalogues (time and log size);
#   3. the whole program on the three worst cases, under a time cap;
#   4. tournament matches per second, one thread and all cores, against one
#      skill-battle process per match, on the example files and the
#      100-skill catalogue;
#   5. an ablation of an 8-skill entry against the same matches played as
#      tournaments (callgrind instructions and an alternating run), and
#      with valgrind installed a sweep of 10 and of 3 values against as
#      many tournaments of edited files (sweep_cost.sh);
#   6. the in-process micro-benchmarks (Google Benchmark table);
#   7. with valgrind installed, the match's instructions per log line on the
#      100-skill catalogue (callgrind, memory and none sinks), the
#      instructions per match of a one-thread tournament (instructions.sh),
#      and the whole run's instructions against the bare static parse
#      (whole_run.sh);
#   8. the seed search against its floor over all 2^32 seeds
#      (bench-seed-floor), and a 128-entry tournament's peak memory at
#      several --jobs (tournament_memory.sh);
#   9. the matches a balance search spends against a full grid over the
#      same ranges (bench-balance-grid), and the matches the order search's
#      racing spends against playing every order in full (order_racing.sh).
#
#   bench/run.sh [--pairs N]        (default 200 pairs per comparison)
#
# Further arguments after --pairs go to bench-micro, e.g.
#   bench/run.sh --pairs 50 --benchmark_filter=Match
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
pairs=200
if [ "${1:-}" = "--pairs" ]; then
  pairs=$2
  shift 2
fi
build="$root/build-bench"
shared="$root/build-bench-shared"

echo "### Building (Release) into build-bench, and the shared build into build-bench-shared"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBATTLE_TESTS=OFF >/dev/null
cmake --build "$build" --target skill-battle bench-baseline bench-baseline-static bench-pair-timer \
  bench-load-only bench-micro bench-tournament-rate bench-match-lines bench-ablation-cost \
  bench-balance-grid bench-sweep-cost \
  battle-lab $(if [ "$(uname -m)" = x86_64 ]; then echo bench-seed-floor; fi) >/dev/null
cmake -S . -B "$shared" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBATTLE_TESTS=OFF -DBATTLE_STATIC=OFF >/dev/null
cmake --build "$shared" --target skill-battle >/dev/null
# C: the shared build; D: the baseline linked as the static build is.
both=(--also "$shared/skill-battle" --also "$build/bench/bench-baseline-static")

echo
echo "### Machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1)"

echo
echo "### Whole program vs baseline: example files"
bench/compare.sh --pairs "$pairs" --build "$build" "${both[@]}" examples/Skills.xml examples/chara.txt

echo
echo "### Whole program vs baseline: 100-skill catalogue (targets: <= 0.5 static build, <= 1.05 shared build)"
bench/compare.sh --pairs "$pairs" --build "$build" --split "${both[@]}" \
  bench/fixtures/skills-100.xml bench/fixtures/chara-100.txt

# A few runs are enough here: what counts is the program's own time and the
# size of the log, not the ratio.
echo
echo "### Runaway: maintained self-acquiring skill (target: < 2 s, log < 100 MiB)"
bench/compare.sh --pairs 5 --warmup 1 --build "$build" \
  bench/fixtures/runaway/Skills.xml bench/fixtures/runaway/chara.txt
echo
echo "### Flood: self-acquiring skill with rights to spare, every turn at the bound"
bench/compare.sh --pairs 5 --warmup 1 --build "$build" \
  bench/fixtures/flood/Skills.xml bench/fixtures/flood/chara.txt

echo
echo "### Worst cases: tax storm, reversal storm, column scan (target: < 1 s each)"
bench/worst_cases.sh --build "$build"

echo
echo "### battle-lab seed over the whole 32-bit range, all cores"
bench/seed_search.sh --build "$build"
if [ -x "$build/bench/bench-seed-floor" ]; then
  echo
  echo "### The seed search against its floor, CPU per seed (target: <= 2 x the floor)"
  "$build/bench/bench-seed-floor" --rounds 3
fi

echo
echo "### Peak memory of a 128-entry tournament (target: <= 100 MB at any --jobs)"
bench/tournament_memory.sh --build "$build"

echo
echo "### Tournament matches per second (targets: 1 thread >= 50 x the processes; all cores >= 0.8 x cores x 1 thread)"
rate_dir=$(mktemp -d)
trap 'rm -rf "$rate_dir"' EXIT
cp examples/Skills.xml examples/chara.txt "$rate_dir"
"$build/bench/bench-tournament-rate" --dir "$rate_dir" --program "$build/skill-battle"
cp bench/fixtures/skills-100.xml "$rate_dir/Skills.xml"
cp bench/fixtures/chara-100.txt "$rate_dir/chara.txt"
"$build/bench/bench-tournament-rate" --dir "$rate_dir" --program "$build/skill-battle" --matches 500

echo
echo "### Ablation of an 8-skill entry against the same matches as tournaments (target: <= 1.1)"
bench/ablation_cost.sh --build "$build"

if command -v valgrind >/dev/null; then
  echo
  echo "### A sweep of V values against V tournaments of edited files, instructions (target: <= 1.1)"
  bench/sweep_cost.sh --build "$build"
fi

echo
echo "### Balance search against a full grid over the same ranges (matches, not times)"
"$build/bench/bench-balance-grid"

echo
echo "### Order search: racing against every order in full (matches; target: <= 1/3)"
bench/order_racing.sh "$build"

echo
echo "### In-process micro-benchmarks"
"$build/bench/bench-micro" "$@"

if command -v valgrind >/dev/null; then
  echo
  echo "### Instructions per log line of the match, 100-skill catalogue (target: <= 300)"
  for sink in memory none; do
    out=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      --toggle-collect='playMatch(*RosterEntry const&*' \
      "$build/bench/bench-match-lines" bench/fixtures/skills-100.xml bench/fixtures/chara-100.txt \
      --sink "$sink" 2>&1)
    lines=$(sed -n 's/^matches [0-9]* lines \([0-9]*\).*/\1/p' <<<"$out")
    instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out")
    echo "$sink sink: $instructions instructions, $lines lines, $((instructions / lines)) per line"
  done
  echo
  echo "### Instructions per match of a one-thread tournament, logs nowhere"
  bench/instructions.sh --build "$build"
  echo
  echo "### Whole run against the bare static parse, instructions (targets: short <= 1.10, long <= 1.30)"
  bench/whole_run.sh --build "$build"
fi
