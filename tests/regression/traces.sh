#!/usr/bin/env bash
# Recorded traces: the demo's route, two scripts off it, and two of the
# character's levels, played through the runner and compared line for line
# with the traces kept in traces/. A change that means to alter behaviour
# records them again with `record` and says so in its commit.
#
#   traces.sh compare|record RUNNER DEMO_FOLDER CHARACTER_WRITER
# DEMO_FOLDER is a build's folder with the demo's level and music, as its
# kestrune-mkdemo made them.
set -u
mode=$1 runner=$(realpath "$2") demo=$(realpath "$3") writer=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$demo/LEVEL2_DEMO.PHD" "$work/" || { echo "no demo level in $demo"; exit 1; }
[ ! -f "$demo/05.ogg" ] || cp "$demo/05.ogg" "$work/"  # the music, where this build encodes it
"$writer" "$work/water.phd" water && "$writer" "$work/high.phd" ledge 4 ||
  { echo "the character levels were not written"; exit 1; }

# name, level, script, turns
cases=(
  "demo_route        LEVEL2_DEMO.PHD $here/../demo/playthrough.txt  1800"
  "demo_hold_forward LEVEL2_DEMO.PHD $here/scripts/hold_forward.txt 900"
  "demo_wander       LEVEL2_DEMO.PHD $here/scripts/wander.txt       400"
  "character_swim    water.phd       $here/scripts/swim.txt         520"
  "character_climb   high.phd        $here/scripts/climb.txt        400"
)

failures=0
for row in "${cases[@]}"; do
  read -r name level script turns <<<"$row"
  trace=$work/$name.jsonl
  if ! (cd "$work" && "$runner" --no-render --turns "$turns" --level "$level" --input "$script" \
          --trace "$trace" >"$work/$name.out" 2>&1); then
    echo "not ok - $name: the runner failed"; cat "$work/$name.out"; failures=$((failures + 1)); continue
  fi
  kept=$here/traces/$name.jsonl.gz
  if [ "$mode" = record ]; then
    gzip -9 -n -c "$trace" >"$kept"; echo "recorded $name"; continue
  fi
  if python3 "$here/first_difference.py" "$kept" "$trace"; then
    echo "ok - $name"
  else
    echo "not ok - $name"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
