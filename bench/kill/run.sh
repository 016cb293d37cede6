#!/usr/bin/env bash
# The full kill storm: kill -9 at a few hundred random (seeded) moments of the whole game's
# playthrough, each followed by a start that must find one complete save and whole settings
# and continue the save (tests/app/KillStorm.cpp; every test run does a short one).
#   bench/kill/run.sh [KILLS] [SEED]       default 300 kills, seed 1
#   BUILD=build/asan bench/kill/run.sh     another build folder (default build/dev, built here)
# Prints the figures; the game's own output goes to $BUILD/kill-storm/game.log.
set -euo pipefail
cd "$(dirname "$0")/../.."
kills=${1:-300}
seed=${2:-1}
build=${BUILD:-build/dev}
if [ -z "${BUILD:-}" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "${BUILD_JOBS:-4}" --target tatami tatami_kill_storm
fi
mkdir -p "$build/kill-storm"
start=$(date +%s)
"$build/tests/app/tatami_kill_storm" --driver "$build/app/tatami" --content content \
  --script tests/app/data/content/playthrough.script --data-dir "$build/kill-storm/data" \
  --kills "$kills" --seed "$seed" --log "$build/kill-storm/game.log"
echo "kill storm: $(( $(date +%s) - start )) s in all"
