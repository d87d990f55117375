#!/usr/bin/env bash
# Regenerates the demo's pictures in docs/screenshots from a build folder:
# it plays the route of tests/demo/playthrough.txt with kestrune-run, keeps
# six of the pictures taken on the way, and draws the route on the level's
# map with kestrune-map.
#   bash docs/screenshots/make-screenshots.sh [BUILD_FOLDER]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/kestrune-mkdemo" "$work"
mkdir "$work/shots"
(cd "$work" && SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/kestrune-run" \
    --turns 6000 --size 960x540 --input "$repo/tests/demo/playthrough.txt" \
    --screenshot-every 10 --screenshot-dir shots --trace route.jsonl)

keep() {  # turn, name
  cp "$work/shots/turn-$(printf '%06d' "$1").png" "$here/$2.png"
  echo "docs/screenshots/$2.png (turn $1)"
}
keep 50 hall
keep 950 tower-climb
keep 3560 dart-corridor
keep 4490 pool-climb-out
keep 5200 chasm-shelf
keep 6000 level-complete
"$build/kestrune-map" "$work/LEVEL2_DEMO.PHD" -o "$here/map.png" --trace "$work/route.jsonl" --scale 16
echo "docs/screenshots/map.png (the route)"
