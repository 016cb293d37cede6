#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the game (see --help), for
# example: scripts/run-game.sh --headless --script my.script
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tatami

game=(build/release/app/tatami)

headless=""
for arg in "$@"; do case "$arg" in --headless|--script|--help) headless=1 ;; esac; done
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
run-game: there is no display to open the game window on.
  With a virtual display:  xvfb-run -a -s "-screen 0 1280x720x24" ${game[*]}
  Without a window:        scripts/run-game.sh --headless --script FILE   (see --help)
MSG
  exit 1
fi
exec "${game[@]}" "$@"
