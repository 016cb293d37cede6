#!/usr/bin/env bash
# Sets up, builds and runs every test: the Debug build, the source checks (clang-format and
# clang-tidy, scripts/lint.sh), the AddressSanitizer + UndefinedBehaviorSanitizer build, the
# engine and game tests built with Emscripten and run under node, and the web page in
# Debian's chromium. Works on a fresh Debian 12 machine; a second run only rebuilds.
#   scripts/run-tests.sh              everything
#   scripts/run-tests.sh dev asan     only those steps (dev lint asan web-test web)
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(dev lint asan web-test web)

needs_web=""
for p in "${presets[@]}"; do
  case "$p" in web-test|web) needs_web="--web" ;; esac
done
scripts/install-deps.sh $needs_web
for p in "${presets[@]}"; do
  if [ "$p" = web ]; then
    # The browser tests' one package (playwright-core), exactly as locked.
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
done

jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs
# llvmpipe starts a thread per core; with tests in parallel, a few each is plenty.
export LP_NUM_THREADS=2

status=0
for preset in "${presets[@]}"; do
  if [ "$preset" = lint ]; then
    # clang-tidy reads the dev build's compile commands (and its generated headers).
    echo "=== lint: configure and build dev"
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$jobs"
    if ! scripts/lint.sh; then
      status=1
    fi
    continue
  fi
  echo "=== $preset: configure and build"
  if [ "$preset" = web ]; then
    # web.parity compares the page with the headless game of the dev preset.
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target tatami -j "$jobs"
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: test"
  if ! ctest --preset "$preset" -j "$jobs"; then
    status=1
  fi
done
exit $status
