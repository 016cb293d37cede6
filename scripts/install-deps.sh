#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Only what is missing is
# installed, so a second run costs a dpkg query and nothing else.
#   scripts/install-deps.sh            native build and tests, and the source checks
#                                      (clang-format and clang-tidy of clang 14)
#   scripts/install-deps.sh --web      also the Emscripten toolchain, and what the web page
#                                      is packed with (fonttools, ImageMagick) and tested in
#                                      (chromium, node and npm for playwright-core)
#   scripts/install-deps.sh --fuzz     also clang and its libFuzzer runtime, for the fuzz
#                                      preset (bench/fuzz/run.sh)
set -euo pipefail

packages=(cmake ninja-build pkg-config g++ libglfw3-dev libgles-dev libegl-dev libegl-mesa0
  libgl1-mesa-dri libglm-dev libstb-dev nlohmann-json3-dev libfmt-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-ipafont-gothic
  clang-format-14 clang-tidy-14 clang-tools-14)
for arg in "$@"; do
  case "$arg" in
    --web)
      packages+=(emscripten nodejs chromium fonttools imagemagick)
      # Debian's node needs its npm package; a node that brings its own npm conflicts with it.
      command -v npm >/dev/null || packages+=(npm) ;;
    --fuzz)
      packages+=(clang clang-14 libclang-rt-14-dev) ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
