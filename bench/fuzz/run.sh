#!/usr/bin/env bash
# Fuzzes what the game reads from outside, each target for SECONDS: the save, the settings,
# scene files, drawing files and sound recipes (bench/fuzz/*Fuzz.cpp), built by the fuzz
# preset (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer).
#   bench/fuzz/run.sh SECONDS [-j JOBS] [--no-build] [TARGET...]
# JOBS targets run at once (default 1; each is one process). Each starts from its seed corpus
# (bench/fuzz/corpus/NAME, never written to) and a working corpus kept between runs in
# build/fuzz/work/NAME; what crashes lands in build/fuzz/artifacts/NAME/ (copy it to
# bench/fuzz/crashes/NAME/ to keep it as a regression input the tests replay). Prints a line
# per target: executions, coverage (edges and features), corpus size and what was found.
set -euo pipefail
cd "$(dirname "$0")/../.."

usage() { echo "usage: bench/fuzz/run.sh SECONDS [-j JOBS] [--no-build] [TARGET...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
seconds=$1
shift
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
jobs=1
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    --no-build) build=0 ;;
    -*) usage ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -eq 0 ] && targets=(save settings scene drawing sound)

out=${BUILD:-build/fuzz}
if [ "$build" = 1 ]; then
  scripts/install-deps.sh --fuzz
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${BUILD_JOBS:-4}"
fi

# The longest input tried: past every size limit of its kind of file, short enough to be quick.
max_len() {
  case "$1" in
    save|settings) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

run_one() {
  local name=$1
  local work="$out/work/$name" artifacts="$out/artifacts/$name/" log="$out/logs/$name.log"
  mkdir -p "$work" "$artifacts" "$out/logs"
  # Each run's findings on their own: a crash seen is one of this run's.
  rm -f "$artifacts"/* 2>/dev/null || true
  local dict=()
  [ -f "bench/fuzz/dict/$name.dict" ] && { cat bench/fuzz/dict/json.dict "bench/fuzz/dict/$name.dict" > "$out/$name.dict"; dict=(-dict="$out/$name.dict"); }
  local inputs=("$work" "bench/fuzz/corpus/$name")
  [ -d "bench/fuzz/crashes/$name" ] && inputs+=("bench/fuzz/crashes/$name")
  # The targets' scratch files, removed afterwards whatever way the run ended.
  local scratch
  scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/tatami-fuzz-$name.XXXXXX")
  local status=0
  TATAMI_FUZZ_TMP="$scratch" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/bench/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$name")" -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" \
    "${inputs[@]}" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"
  local last execs cov ft corp found
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  corp=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$last")
  found=$(find "$artifacts" -type f | wc -l)
  printf '%-9s %6ss  executions %10s  coverage %5s edges %6s features  corpus %5s  found %s (exit %s)\n' \
    "$name" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$found" "$status"
}

status=0
running=0
for name in "${targets[@]}"; do
  [ -d "bench/fuzz/corpus/$name" ] || { echo "run.sh: no target $name" >&2; exit 2; }
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
echo "logs in $out/logs, findings in $out/artifacts"
exit $status
