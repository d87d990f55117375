#!/usr/bin/env bash
# kestrune-mkdemo.exe, kestrune-run.exe and kestrune-levelinfo.exe under Wine
# against the Linux build's tools: the level written is the same file, the
# demo's route gives the same trace line for line (on a difference: the first
# turn and every field that differs), and a run with pictures gives the same
# sound and a picture of the size asked for; a save made on Linux and the
# replays of a game recorded on Linux give the Linux traces.
#   windows_tools_test.sh WINDOWS_BUILD NATIVE_BUILD SOURCE_DIR
set -u
win=$(cd "$1" && pwd)
native=$2
source=$3
export KESTRUNE_WIN_BUILD=$win
wine() { bash "$source/scripts/wine-run" "$@"; }
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
if [ ! -x "$native/kestrune-run" ] || [ ! -x "$native/kestrune-mkdemo" ]; then
  echo "the native build's kestrune-run and kestrune-mkdemo are needed in '$native' (make build makes them)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"
cp "$source/tests/demo/playthrough.txt" "$work/windows/route.txt"
cp "$source/tests/demo/playthrough.txt" "$work/linux/route.txt"

"$native/kestrune-mkdemo" "$work/linux" >/dev/null
(cd "$work/windows" && wine "$win/kestrune-mkdemo.exe" . >../mkdemo.out 2>&1)
status=$?
[ $status -eq 0 ] && [ "$(wc -l < "$work/mkdemo.out")" -eq 1 ] &&
  grep -q '^kestrune-mkdemo: this build has no Ogg Vorbis encoder, so ./05.ogg is not written: .*build/05.ogg' "$work/mkdemo.out"
check "kestrune-mkdemo.exe writes the level and says in one line how to get 05.ogg" $?
cmp -s "$work/linux/LEVEL2_DEMO.PHD" "$work/windows/LEVEL2_DEMO.PHD"
check "kestrune-mkdemo.exe writes the same level file as on Linux" $?
# The music the Windows build cannot encode, as its message says.
cp "$work/linux/05.ogg" "$work/windows/05.ogg"

turns=1800
(cd "$work/linux" && "$native/kestrune-run" --no-render --turns $turns --input route.txt --trace trace.jsonl) &&
  (cd "$work/windows" && wine "$win/kestrune-run.exe" --no-render --turns $turns --input route.txt --trace trace.jsonl)
check "both runners play the demo's route" $?
if cmp -s "$work/linux/trace.jsonl" "$work/windows/trace.jsonl"; then
  check "the Windows trace of the route is the Linux one, bit for bit ($turns lines)" 0
else
  echo "Linux (kept) against Windows (now):"
  gzip -c "$work/linux/trace.jsonl" > "$work/linux.jsonl.gz"
  python3 "$source/tests/regression/first_difference.py" "$work/linux.jsonl.gz" "$work/windows/trace.jsonl"
  check "the Windows trace of the route is the Linux one, bit for bit" 1
fi

# With pictures: the WGL context of the headless backend.
(cd "$work/linux" && "$native/kestrune-run" --turns 60 --input route.txt --trace shown.jsonl --audio-out sound.wav \
   --screenshot last.png --size 320x180 >/dev/null) &&
  (cd "$work/windows" && wine "$win/kestrune-run.exe" --turns 60 --input route.txt --trace shown.jsonl \
     --audio-out sound.wav --screenshot last.png --size 320x180)
check "both runners play with pictures" $?
cmp -s "$work/linux/shown.jsonl" "$work/windows/shown.jsonl" && cmp -s "$work/linux/sound.wav" "$work/windows/sound.wav"
check "drawn, the trace and the sound are the same on both" $?
python3 - "$work/windows/last.png" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
sys.exit(0 if head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (320, 180) else 1)
PY
check "kestrune-run.exe writes a 320x180 PNG" $?

# A save made on Linux goes on under Windows as it does on Linux.
(cd "$work/linux" && "$native/kestrune-run" --no-render --turns 540 --input route.txt --save-at 540 --save at-540.ksave &&
   "$native/kestrune-run" --no-render --turns 300 --input route.txt --load at-540.ksave --trace loaded.jsonl) &&
  cp "$work/linux/at-540.ksave" "$work/windows/" &&
  (cd "$work/windows" && wine "$win/kestrune-run.exe" --no-render --turns 300 --input route.txt --load at-540.ksave \
     --trace loaded.jsonl)
check "a Linux save loads in kestrune-run.exe" $?
cmp -s "$work/linux/loaded.jsonl" "$work/windows/loaded.jsonl"
check "... and goes on with the Linux trace, bit for bit" $?

# The game recorded on Linux as a player plays it (tests/replay), replayed here.
record="$native/tests/replay/record-game"
if [ -x "$record" ]; then
  mkdir "$work/recorded"
  cp "$work/linux/LEVEL2_DEMO.PHD" "$work/linux/05.ogg" "$work/recorded/"
  "$record" "$work/recorded" "$source/tests/demo/playthrough.txt" 2>/dev/null
  check "the game records its last game on Linux" $?
  cp "$work/recorded/data/kestrune/last-game.kreplay" "$work/recorded/data/kestrune/replay-0000.kreplay" "$work/windows/"
  (cd "$work/windows" && wine "$win/kestrune-run.exe" --no-render --replay last-game.kreplay --trace last.jsonl &&
     wine "$win/kestrune-run.exe" --no-render --replay replay-0000.kreplay --trace keyed.jsonl)
  check "kestrune-run.exe plays the game's replays" $?
  if cmp -s "$work/recorded/game.jsonl" "$work/windows/last.jsonl" && cmp -s "$work/recorded/keyed.jsonl" "$work/windows/keyed.jsonl"; then
    check "... giving the recorded game's traces, bit for bit" 0
  else
    gzip -c "$work/recorded/game.jsonl" > "$work/game.jsonl.gz"
    python3 "$source/tests/regression/first_difference.py" "$work/game.jsonl.gz" "$work/windows/last.jsonl"
    check "... giving the recorded game's traces, bit for bit" 1
  fi
else
  check "record-game is built in the native build ($record)" 1
fi

(cd "$work/windows" && wine "$win/kestrune-levelinfo.exe" --check LEVEL2_DEMO.PHD >../check.out 2>&1)
[ $? -eq 0 ] && [ ! -s "$work/check.out" ]
check "kestrune-levelinfo.exe --check finds nothing to say about the demo" $?
(cd "$work/windows" && wine "$win/kestrune-run.exe" --help >../help.out 2>&1)
[ $? -eq 0 ] && grep -q '^usage: kestrune-run' "$work/help.out"
check "kestrune-run.exe --help" $?
(cd "$work/windows" && wine "$win/kestrune-run.exe" --no-render --turns 3 --trace nowhere/t.jsonl >../bad.out 2>&1)
[ $? -eq 2 ] && grep -q '^kestrune-run: cannot write the trace nowhere/t.jsonl' "$work/bad.out"
check "kestrune-run.exe: a bad output path is exit 2 naming it" $?

finish_checks
