#!/usr/bin/env bash
# Starts the game the way a user does and checks what it says and how it ends.
#   game_test.sh GAME DEMO_FOLDER (the build's folder with the demo's level and music)
set -u
game=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # name, condition result
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "not ok - $1"; failures=$((failures + 1)); fi
}

# The system's GL driver and SDL keep blocks until exit and unload their code
# first, so their leaks cannot be told apart from ours; the game's own memory
# is checked by the unit tests and the headless runner.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run_game() {  # folder, seconds, env...; prints output, sets status
  local folder=$1 seconds=$2
  shift 2
  (cd "$folder" && env "$@" timeout --preserve-status -s TERM "$seconds" "$game") >"$work/out" 2>&1
  status=$?
}

one_line() {  # the output is exactly one line and holds the text
  [ "$(wc -l <"$work/out")" -eq 1 ] && grep -qF -- "$1" "$work/out"
}

# Without the level: one line naming the full path it tried, exit 1.
mkdir -p "$work/empty"
run_game "$work/empty" 20 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
[ "$status" -eq 1 ] && one_line "Kestrune: cannot open the level file: tried $(cd "$work/empty" && pwd -P)/LEVEL2_DEMO.PHD"
check "missing level: one line naming its full path, exit 1" $?

# A damaged level: one line naming the block, exit 1.
mkdir -p "$work/damaged"
cp "$demo/LEVEL2_DEMO.PHD" "$work/damaged/" && truncate -s 100 "$work/damaged/LEVEL2_DEMO.PHD"
run_game "$work/damaged" 20 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
[ "$status" -eq 1 ] && grep -Eq 'LEVEL2_DEMO.PHD: [a-zA-Z]+: .*\(byte [0-9]+\)$' "$work/out"
check "damaged level: the block named, exit 1" $?

# No display, or an X display that does not answer: one clear line (and no
# word from a Wayland probe), exit 1.
mkdir -p "$work/level"
cp "$demo/LEVEL2_DEMO.PHD" "$work/level/"
[ ! -f "$demo/05.ogg" ] || cp "$demo/05.ogg" "$work/level/"  # the music, where this build encodes it
for display in "" ":77"; do
  run_game "$work/level" 20 DISPLAY="$display" WAYLAND_DISPLAY= SDL_VIDEODRIVER= XDG_RUNTIME_DIR=
  [ "$status" -eq 1 ] && one_line 'no display'
  check "no display (DISPLAY='$display'): one clear line, exit 1" $?
done

# An audio device that cannot be opened: one line, and the game plays on silent.
run_game "$work/level" 3 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver
[ "$status" -eq 0 ] && one_line "Kestrune: no sound: cannot open the audio device"
check "no audio device: one line, then exit 0 at SIGTERM (got $status)" $?
cat "$work/out"

# With a level it runs until told to stop, then shuts down in order with 0.
run_game "$work/level" 3 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
[ "$status" -eq 0 ]
check "runs until SIGTERM, then exit 0 (got $status)" $?
cat "$work/out"

echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
