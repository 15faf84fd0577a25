#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, then runs the targets side by
# side (as many at once as there are processors, or FUZZ_JOBS) for the given
# number of seconds each (default 60). Exits non-zero if any target finds a
# crash, a leak, a timeout or runs out of memory.
#
#   fuzz/run.sh [seconds] [target...]
#       targets: catalogue roster match log tournament figures
#
# FUZZ_FORK=N runs each target with N worker processes (libFuzzer -fork);
# FUZZ_FLAGS adds further libFuzzer flags.
# The growing corpora, logs and crash inputs go to build-fuzz/out/<target>/
# (ignored by git); the seed corpora in fuzz/corpus/ and the saved findings
# in fuzz/regressions/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(catalogue roster match log tournament figures)
fork=${FUZZ_FORK:-0}
build=build-fuzz

CXX=clang++ cmake -S . -B "$build" -G Ninja -DBATTLE_FUZZ=ON -DBATTLE_SANITIZE=ON \
  -DBATTLE_TESTS=OFF -DBATTLE_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz-}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local target=$1
  local out=$build/out/$target
  mkdir -p "$out/corpus" "$out/artifacts"
  rm -f "$out/status"
  # The log reader's words are all in the reference logs of its corpus.
  case $target in
    catalogue) cat fuzz/catalogue.dict > "$out/dict" ;;
    roster) cat fuzz/roster.dict > "$out/dict" ;;
    match) cat fuzz/catalogue.dict fuzz/match.dict > "$out/dict" ;;
    log) : > "$out/dict" ;;  # no dictionary
    tournament) cat fuzz/tournament.dict > "$out/dict" ;;
    figures) cat fuzz/tournament.dict fuzz/figures.dict > "$out/dict" ;;
  esac
  local dirs=("$out/corpus" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && dirs+=("fuzz/regressions/$target")
  # A whole match may legitimately run every turn to the bound on selection
  # cycles with skill lists at their bound: about half a second in a normal
  # build, but up to half a minute with the sanitizers and coverage on.
  local timeout=10
  [ "$target" = match ] && timeout=60
  local args=(-max_total_time="$seconds" -max_len=16384 -timeout="$timeout" -rss_limit_mb=2048
              -close_fd_mask=3 -print_final_stats=1
              -artifact_prefix="$out/artifacts/")
  [ -s "$out/dict" ] && args+=(-dict="$out/dict")
  [ "$fork" -gt 0 ] && args+=(-fork="$fork")
  # shellcheck disable=SC2206
  [ -n "${FUZZ_FLAGS:-}" ] && args+=(${FUZZ_FLAGS})
  local status=0
  "$build/fuzz/fuzz-$target" "${args[@]}" "${dirs[@]}" >"$out/fuzz.log" 2>&1 || status=$?
  echo "$status" >"$out/status"
}

# At most as many targets at once as there are processors (FUZZ_JOBS to
# choose), so that on a small machine each still gets a whole one: a slow
# match input must not run into its timeout for want of a processor.
at_once=${FUZZ_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  run_target "$target" &
done

failed=0
wait
for target in "${targets[@]}"; do
  log=$build/out/$target/fuzz.log
  if [ "$(cat "$build/out/$target/status")" = 0 ]; then
    # A forked run prints no final statistics, only its progress lines.
    stats=$(grep -E '^Done|stat::number_of_executed_units' "$log" | tail -1 || true)
    [ -n "$stats" ] || stats="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true) inputs"
    echo "fuzz-$target: no findings ($stats)"
  else
    failed=1
    echo "fuzz-$target: FINDING; the input is in $build/out/$target/artifacts/" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2 || true
    echo "full log: $log" >&2
  fi
done
exit $failed
