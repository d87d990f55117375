#!/usr/bin/env bash
# The game recorded as a player plays it (record-game: window messages, an
# uneven clock, F8, F5, F9 and a restart on the way, the last game kept) and played
# again by kestrune-run --replay: the same trace line for line, the same
# last picture; a replay cut short plays what it holds, a damaged one or one
# of another level is refused in one line, and one that plays differently
# from the game that recorded it says from which turn.
#   replay_test.sh RECORD_GAME RUNNER MKDEMO SOURCE_DIR
set -u
record=$1
runner=$2
mkdemo=$3
source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
same_traces() {  # kept, now: on a difference, the first turn and every field that differs
  if cmp -s "$1" "$2"; then return 0; fi
  gzip -c "$1" > kept.jsonl.gz
  python3 "$source/tests/regression/first_difference.py" kept.jsonl.gz "$2"
  return 1
}

"$mkdemo" "$work" >/dev/null
"$record" "$work" "$source/tests/demo/playthrough.txt" 2> said.txt
check "the game plays its route and records it" $?
data="$work/data/kestrune"
cat > expected.txt <<EOF
Kestrune: recording a replay into $data/replay-0000.kreplay (F8 again to stop)
Kestrune: saved $data/quicksave.ksave
Kestrune: loaded $data/quicksave.ksave
Kestrune: replay $data/replay-0000.kreplay
Kestrune: the last game is kept as $data/last-game.kreplay
EOF
diff expected.txt said.txt
check "the game says in one line each where its files went" $?
[ ! -e "$data/last-game.kreplay.part" ] && [ ! -e "$data/replay-0000.kreplay.part" ]
check "closed recordings leave no part files" $?
python3 - game.jsonl <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
turns = [l["turn"] for l in lines]
darts = sum(1 for l in lines if any(i["type"] == 39 for i in l["items"]))
back = any(b < a for a, b in zip(turns, turns[1:]))
sys.exit(0 if len(lines) > 1000 and darts > 0 and back and max(l["channels"] for l in lines) > 1 else 1)
PY
check "the recorded game flew darts, played sounds and went back to its quick save" $?

"$runner" --replay "$data/last-game.kreplay" --trace last.jsonl --size 320x180 --screenshot last-replayed.png 2> out.txt
check "kestrune-run plays the last game" $?
[ ! -s out.txt ]
check "... and has nothing to say about it" $?
same_traces game.jsonl last.jsonl
check "the replay gives the game's trace, line for line" $?
cmp -s last.png last-replayed.png
check "... and its last picture, pixel for pixel" $?

"$runner" --replay "$data/replay-0000.kreplay" --no-render --trace keyed-replayed.jsonl 2> out.txt
[ $? -eq 0 ] && [ ! -s out.txt ]
check "kestrune-run plays the replay F8 recorded, a load inside it" $?
same_traces keyed.jsonl keyed-replayed.jsonl
check "... giving the game's trace of those turns" $?

"$runner" --replay "$data/last-game.kreplay" --no-render --turns 100 --trace some.jsonl 2>/dev/null &&
  [ "$(wc -l < some.jsonl)" -eq 100 ] && head -100 game.jsonl | cmp -s - some.jsonl
check "--turns plays the first turns of a replay" $?

size=$(stat -c %s "$data/last-game.kreplay")
head -c $((size / 2)) "$data/last-game.kreplay" > cut.kreplay
"$runner" --replay cut.kreplay --no-render --trace cut.jsonl 2> out.txt
status=$?
lines=$(wc -l < cut.jsonl)
[ $status -eq 0 ] && [ "$(wc -l < out.txt)" -eq 1 ] && grep -q '^kestrune-run: cut.kreplay: the replay is cut short inside a block at byte [0-9]*$' out.txt &&
  [ "$lines" -gt 100 ] && head -n "$lines" game.jsonl | cmp -s - cut.jsonl
check "a replay cut short plays the turns it holds and says so in one line" $?

# One byte changed in the middle of the block that holds two thirds of the file.
python3 - "$data/last-game.kreplay" damaged.kreplay <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = 8 + 4 + 4 + struct.unpack_from("<I", data, 12)[0] + 8
while at + 4 + struct.unpack_from("<I", data, at)[0] + 4 < len(data) * 2 // 3:
    at += 4 + struct.unpack_from("<I", data, at)[0] + 4
data[at + 4 + struct.unpack_from("<I", data, at)[0] // 2] ^= 0x55
open(sys.argv[2], "wb").write(data)
PY
"$runner" --replay damaged.kreplay --no-render --trace damaged.jsonl 2> out.txt
[ $? -eq 1 ] && [ "$(wc -l < out.txt)" -eq 1 ] && grep -q '^kestrune-run: damaged.kreplay: the replay is damaged at byte [0-9]* (its check does not match)$' out.txt
check "a damaged replay stops at the damage with one line and exit code 1" $?

# Another build would play some turn differently: a fingerprint changed
# inside the file (with its block's check made right) stands for it.
python3 - "$data/last-game.kreplay" astray.kreplay <<'PY'
import struct, sys, zlib
data = bytearray(open(sys.argv[1], "rb").read())
at = 8 + 4
name = struct.unpack_from("<I", data, at)[0]
at += 4 + name + 8
input_size = 65 + 1 + 8 + 24 + 12 + 16 + 8 + 4
turns = 0
while at < len(data):
    size = struct.unpack_from("<I", data, at)[0]
    start = at + 4
    r = start
    while r < start + size:
        kind = data[r]
        if kind == ord("S"):
            r += 1 + 4 + struct.unpack_from("<I", data, r + 1)[0]
        elif kind == ord("T"):
            changed = data[r + 5]
            check = r + 6 + (input_size if changed else 0)
            turns += 1
            if turns == 150:
                data[check] ^= 1
            r = check + 8
        else:
            r += 1
    struct.pack_into("<I", data, start + size, zlib.crc32(bytes(data[start:start + size])))
    at = start + size + 4
open(sys.argv[2], "wb").write(data)
PY
"$runner" --replay astray.kreplay --no-render --trace astray.jsonl 2> out.txt
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: astray.kreplay: the game goes another way from turn 150 on than the one that recorded it (another build, or another level file?)" ]
check "a replay that plays differently says from which turn, with exit code 1" $?

# The loader reads no further than its blocks: a byte more makes another
# file of the same level.
mkdir other && cp LEVEL2_DEMO.PHD 05.ogg other/ && printf '\0' >> other/LEVEL2_DEMO.PHD && cp other/LEVEL2_DEMO.PHD other/TOWER.PHD
"$runner" --level other/LEVEL2_DEMO.PHD --replay "$data/last-game.kreplay" --no-render 2> out.txt
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot play the replay $data/last-game.kreplay: a replay of another LEVEL2_DEMO.PHD (that level file has changed since)" ]
check "a replay of a changed level file is refused" $?
"$runner" --level other/TOWER.PHD --replay "$data/last-game.kreplay" --no-render 2> out.txt
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot play the replay $data/last-game.kreplay: a replay of the level LEVEL2_DEMO.PHD, not of TOWER.PHD" ]
check "a replay of another level is refused by name" $?
"$runner" --replay "$data/quicksave.ksave" --no-render 2> out.txt
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot play the replay $data/quicksave.ksave: not a Kestrune replay" ]
check "a save is not a replay" $?
"$runner" --replay missing.kreplay --no-render 2> out.txt
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot play the replay missing.kreplay: no such file" ]
check "a missing replay: one line and exit code 1" $?

finish_checks
