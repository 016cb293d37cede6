#!/usr/bin/env bash
# The desktop window against the floor (a bare GLFW + GLES window clearing at 60 fps) and
# the floor drawing one mipmapped picture (what the GL driver costs any window that shows
# something), measured in the same run on one Xvfb server: start-up to the first frame
# presented, peak resident memory, and CPU used during 5 s of a still view. The game is
# started twice a run: first on an empty data folder (nothing kept yet: every drawing is
# rasterised), then again on the folder that start left (its kept drawings read back).
# Builds the release preset first. RUNS=N (default 5) runs each program N times, alternating, and prints
# the medians. SCENE=GameScene starts the game in that scene instead of the title;
# BUILD=DIR measures the programs of another build folder (it must be built already).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build/release}

if [ "${1:-}" != "--measure" ]; then
  if [ -z "${BUILD:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target tatami window_floor window_bench
  fi
  # A screen tall enough for the 540 x 960 window, so neither program is shrunk to fit.
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --measure
fi

runs=${RUNS:-5}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

game=("$build/app/tatami" --data-dir "$data/game" --log /dev/stdout)
scene="the title scene"
if [ ! -f content/scenes/TitleScene.json ]; then
  game+=(--content tests/app/data --scene Fixture)
  scene="the fixture scene (no title scene yet)"
elif [ -n "${SCENE:-}" ]; then
  game+=(--scene "$SCENE")
  scene="the scene $SCENE"
fi
floor=("$build/bench/window/window_floor")
picture=("$build/bench/window/window_floor" --picture)

measure() { "$build/bench/window/window_bench" --settle 1 --idle 5 -- "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$data/floor.tsv"
: >"$data/picture.tsv"
: >"$data/first.tsv"
: >"$data/later.tsv"
for ((i = 0; i < runs; i++)); do
  measure "${floor[@]}" >>"$data/floor.tsv"
  measure "${picture[@]}" >>"$data/picture.tsv"
  rm -rf "$data/game"
  mkdir -p "$data/game"
  measure "${game[@]}" >>"$data/first.tsv"
  measure "${game[@]}" >>"$data/later.tsv"
done

row() {
  local name=$1 file=$2
  local startup rss cpu
  startup=$(cut -f1 "$file" | median)
  rss=$(cut -f2 "$file" | median)
  cpu=$(cut -f3 "$file" | median)
  printf '| %-26s | %14.0f | %12.1f | %18.3f |\n' "$name" "$startup" "$(echo "$rss / 1024" | bc -l)" \
    "$(echo "$cpu / 1000" | bc -l)"
}

echo "Window benchmarks: $(nproc) cores, Mesa llvmpipe under Xvfb, medians of $runs runs; the game on $scene"
echo
echo "| program                    | first frame ms | peak RSS MiB | CPU s in 5 s still |"
echo "|----------------------------|---------------:|-------------:|-------------------:|"
row "floor (GLFW + GLES clear)" "$data/floor.tsv"
row "floor drawing one picture" "$data/picture.tsv"
row "tatami, first start" "$data/first.tsv"
row "tatami, later start" "$data/later.tsv"
echo
ratio() { echo "scale=2; $(cut -f"$2" "$1" | median) / $(cut -f"$2" "$3" | median)" | bc -l; }
echo "first start $(ratio "$data/first.tsv" 1 "$data/floor.tsv")x the floor's first frame," \
  "later start $(ratio "$data/later.tsv" 1 "$data/floor.tsv")x;" \
  "peak memory $(ratio "$data/first.tsv" 2 "$data/picture.tsv")x (first) and" \
  "$(ratio "$data/later.tsv" 2 "$data/picture.tsv")x (later) the floor drawing one picture's"
echo
echo "Each run, floor / floor with a picture / first start / later start (first frame ms, peak RSS KiB, CPU ms in 5 s):"
paste "$data/floor.tsv" "$data/picture.tsv" "$data/first.tsv" "$data/later.tsv" | sed 's/^/  /'
