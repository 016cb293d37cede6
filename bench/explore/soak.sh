#!/usr/bin/env bash
# A soak of the driver's explorer under AddressSanitizer + UndefinedBehaviorSanitizer: TAPS
# random taps in all (default 100000), in runs of RUN taps (default 5000), each run on an empty
# data folder starting in one of the three scenes in turn (the title, the game, the clear
# scene), each with its own seed, then solved to the clear scene. Prints every failing run
# (its scene, seed and the driver's report, with the taps that reproduce it) and the figures:
# taps a second (per run, the driver's own wall time) and failures. Builds the asan preset
# first; BUILD=DIR uses the tatami of another build folder; JOBS=N runs N at once (default 4).
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build/asan}
total=${TAPS:-100000}
run=${RUN:-5000}
jobs=${JOBS:-4}
if [ -z "${BUILD:-}" ]; then
  cmake --preset asan >/dev/null && cmake --build --preset asan -j4 --target tatami >/dev/null || exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=$(( (total + run - 1) / run ))
scenes=(TitleScene GameScene ClearScene)

one() {
  local i=$1 scene=${scenes[$(( $1 % 3 ))]} seed=$(( 1000 + $1 ))
  local dir="$out/run$i"
  mkdir -p "$dir/data"
  printf 'explore %d %d\nsolve\nexpect-scene ClearScene\n' "$run" "$seed" > "$dir/soak.script"
  local start end status
  start=$(date +%s.%N)
  "$build/app/tatami" --headless --content content --ads fill --scene "$scene" --data-dir "$dir/data" \
    --script "$dir/soak.script" > "$dir/out.txt" 2> "$dir/err.txt"
  status=$?
  end=$(date +%s.%N)
  echo "$i $scene $seed $status $(echo "$end - $start" | bc)" > "$dir/result"
}
export -f one
export out run build
export SCENES="${scenes[*]}"

for i in $(seq 0 $(( runs - 1 ))); do echo "$i"; done |
  xargs -P "$jobs" -I{} bash -c 'scenes=($SCENES); '"$(declare -f one)"'; one {}'

failures=0
seconds=0
for i in $(seq 0 $(( runs - 1 ))); do
  read -r n scene seed status secs < "$out/run$i/result"
  seconds=$(echo "$seconds + $secs" | bc)
  if [ "$status" != 0 ]; then
    failures=$(( failures + 1 ))
    echo "FAILED: run $n from $scene, seed $seed (exit $status):"
    grep -v '^\[' "$out/run$i/err.txt" | head -c 20000
  fi
done
echo "runs: $runs of $run taps ($(( runs * run )) taps) from ${scenes[*]} in turn, $jobs at once"
echo "failures: $failures"
echo "taps a second (one run's own time, under the sanitizers): $(echo "scale=1; $runs * $run / $seconds" | bc)"
