#!/usr/bin/env bash
# Saves through kestrune-run: a run saved at a turn and loaded again goes on
# with the trace, the sound and the pictures of the run that never stopped,
# on the demo's route (a switch, a door, darts in flight, the music and the
# sounds playing), on the view dragged round and easing back, and on a
# levelkit level of every object kind under random input. A save that is damaged, cut short, of another version or of another
# level is refused in one line; a save written onto a full disk keeps the
# save it would have replaced.
#   saves_test.sh RUNNER MKDEMO OBJECTS_LEVEL_WRITER SOURCE_DIR
set -u
runner=$1
mkdemo=$2
objects=$3
source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
# The turns after `turn` of a whole run's trace against a loaded run's.
goes_on_alike() {  # whole.jsonl, turn, loaded.jsonl
  if tail -n +$(($2 + 1)) "$1" | cmp -s - "$3"; then return 0; fi
  tail -n +$(($2 + 1)) "$1" | gzip > kept.jsonl.gz
  python3 "$source/tests/regression/first_difference.py" kept.jsonl.gz "$3"
  return 1
}
# The sound of a run loaded after `turn` against the whole run's from the
# buffer the loaded run begins with (the one after those mixed by then).
sounds_alike() {  # whole.wav, turn, turn-ms, loaded.wav
  python3 - "$@" <<'PY'
import sys
whole, turn, ms, loaded = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
a = open(whole, "rb").read()[44:]
b = open(loaded, "rb").read()[44:]
buffers = 0
while buffers * 2304 < turn * ms * 0.001 * 44100:
    buffers += 1
tail = a[buffers * 2304 * 4:]
sys.exit(0 if len(b) > 0 and tail == b else 1)
PY
}

# A run saved after `turn` and loaded again, against the whole run (its
# WHOLE.jsonl and WHOLE.wav): the turns after the save as the whole run had
# them, and the sound.
goes_on_from() {  # name, turn, the whole run's turns, WHOLE, then the run's command
  local name=$1 turn=$2 last=$3 whole=$4
  shift 4
  "$@" --turns "$turn" --save-at "$turn" --save "$name-$turn.ksave" >/dev/null 2>&1 &&
    "$@" --turns $((last - turn)) --load "$name-$turn.ksave" --trace "$name-$turn.jsonl" \
      --audio-out "$name-$turn.wav" >/dev/null 2>&1
  check "$name saved after turn $turn loads and runs on" $?
  goes_on_alike "$whole.jsonl" "$turn" "$name-$turn.jsonl"
  check "... with the trace of the run that never stopped" $?
  sounds_alike "$whole.wav" "$turn" 33 "$name-$turn.wav"
  check "... and its sound, sample for sample" $?
}

"$mkdemo" "$work" >/dev/null
cp "$source/tests/demo/playthrough.txt" route.txt
turns=3700
"$runner" --no-render --turns $turns --input route.txt --trace whole.jsonl --audio-out whole.wav >/dev/null 2>&1
check "the demo's route runs whole" $?
# Turn 3575: a dart in flight in the corridor, doors open, sounds playing.
python3 - whole.jsonl <<'PY'
import json, sys
line = json.loads(open(sys.argv[1]).readlines()[3574])
dart = any(i["type"] == 39 for i in line["items"])
opened = any(i["flags"] & 0x3E00 for i in line["items"] if i["index"] > 0)
sys.exit(0 if dart and opened and line["channels"] >= 2 else 1)
PY
check "at turn 3575 of the route a dart flies, a door stands open and sounds play" $?
for turn in 1 1201 2400 3575; do
  goes_on_from route $turn $turns whole "$runner" --no-render --input route.txt
done

# The view dragged round with the right button after a run: saved during the
# drag, while the player stands with the view still held aside, and while it
# eases back behind the player running on.
printf '%s\n' '1 +KeyW' '40 -KeyW' '50 mouse 640 360' '51 +MouseRight' '52 mouse 700 340' \
  '56 mouse 900 300' '60 mouse 1100 320' '61 -MouseRight' '90 +KeyW' '150 -KeyW' > orbit.txt
"$runner" --no-render --turns 200 --input orbit.txt --trace orbit.jsonl --audio-out orbit.wav >/dev/null 2>&1
check "the orbit after a run runs whole" $?
for turn in 54 75 100; do
  goes_on_from orbit $turn 200 orbit "$runner" --no-render --input orbit.txt
done

mkdir -p whole-shots loaded-shots
"$runner" --turns 600 --input route.txt --size 160x90 --screenshot-every 50 --screenshot-dir whole-shots \
  --save-at 525 --save drawn.ksave >/dev/null 2>&1 &&
  "$runner" --turns 75 --input route.txt --size 160x90 --screenshot-every 50 --screenshot-dir loaded-shots \
    --load drawn.ksave >/dev/null 2>&1
check "a run with pictures saves and loads" $?
cmp -s whole-shots/turn-000550.png loaded-shots/turn-000550.png &&
  cmp -s whole-shots/turn-000600.png loaded-shots/turn-000600.png
check "... and draws the pictures of the run that never stopped" $?

# The levelkit level of every object kind, under seeded random input: saved
# while its darts fly, while a sound plays, and later on.
"$objects" objects.phd
python3 "$source/tests/reliability/soak_input.py" 2400 7 > random.txt
"$runner" --level objects.phd --music none.ogg --no-render --input random.txt --turns 2400 \
  --trace objects.jsonl --audio-out objects.wav >/dev/null 2>&1
check "the objects level runs under random input" $?
spawned=$(python3 - objects.jsonl <<'PY'
import json, sys
turns = [json.loads(l) for l in open(sys.argv[1])]
flying = [t["turn"] for t in turns if any(i["type"] == 39 for i in t["items"])]
sounding = [t["turn"] for t in turns if t["channels"] > 0]
if flying and sounding:
    print(flying[len(flying) // 2], sounding[0], 1500)
PY
)
[ -n "$spawned" ]
check "darts fly and sounds play on the objects level" $?
for turn in $spawned; do
  goes_on_from objects $turn 2400 objects "$runner" --level objects.phd --music none.ogg --no-render --input random.txt
done

# Files refused: each one line and exit code 1.
good=route-3575.ksave
size=$(stat -c %s $good)
head -c $((size / 2)) $good > cut.ksave
cp $good damaged.ksave && printf '\x5a' | dd of=damaged.ksave bs=1 seek=$((size / 2)) conv=notrunc status=none
cp $good older.ksave && printf '\x00\x00\x00\x00' | dd of=older.ksave bs=1 seek=8 conv=notrunc status=none
cp $good newer.ksave && printf '\x07\x00\x00\x00' | dd of=newer.ksave bs=1 seek=8 conv=notrunc status=none
first=$(echo $spawned | cut -d' ' -f1)
refused() {  # file, expected reason
  "$runner" --no-render --turns 3 --load "$1" > out.txt 2>&1
  [ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot load $1: $2; the game goes on" ]
}
refused cut.ksave "the save is cut short"
check "a save cut short is refused" $?
refused damaged.ksave "the save is damaged (its check does not match)"
check "a damaged save is refused" $?
refused older.ksave "a save of format 0, made by an older Kestrune; this one reads format 2"
check "a save of an older format is refused by number" $?
refused newer.ksave "a save of format 7, made by a newer Kestrune; this one reads format 2"
check "a save of a newer format is refused by number" $?
refused objects-$first.ksave "a save of the level objects.phd, not of LEVEL2_DEMO.PHD"
check "a save of another level is refused by name" $?
refused LEVEL2_DEMO.PHD "not a Kestrune save"
check "a file that is no save is refused" $?
refused missing.ksave "no such file"
check "a missing save is refused" $?

# A full disk: the new save goes to a file beside the old one, renamed over
# it only once written.
cp $good kept.ksave
cp $good before.ksave
ln -s /dev/full kept.ksave.part
"$runner" --no-render --turns 5 --input route.txt --save-at 5 --save kept.ksave > out.txt 2>&1
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot write the save kept.ksave: No space left on device (an earlier save there is kept)" ]
check "a save onto a full disk fails in one line" $?
cmp -s kept.ksave before.ksave && [ ! -e kept.ksave.part ]
check "... and leaves the save it would have replaced as it was" $?
"$runner" --no-render --turns 5 --input route.txt --save-at 5 --save kept.ksave >/dev/null 2>&1 &&
  ! cmp -s kept.ksave before.ksave && "$runner" --no-render --turns 1 --load kept.ksave >/dev/null 2>&1
check "... and a save where there is room replaces it" $?

finish_checks
