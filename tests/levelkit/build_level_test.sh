#!/usr/bin/env bash
# scripts/build-level when the author's level is refused, when the program
# ends without writing it, and when it checks with warnings: only a level
# that was written and checks reaches -o, and every line names that file.
#   build_level_test.sh SOURCE_DIR BUILD_DIR
set -u
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
# The kit's programs are built like the build they link against; a leak
# check at their exit would only see the sanitizer build's own blocks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# One room and the player: the body, and with it the player's model, only
# where asked (a player without it is a --check warning).
room() {
  cat <<CPP
#include <cstdlib>
#include "tools/levelkit/level_program.h"
LevelData makeLevel() {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    int room = kit.addRoom(boxGrid(0, 0, 6, 6, 0, -12));
    kit.addItem(0, $1, 1536, 0, 1536);
    $2
    return kit.build();
}
CPP
}
room 9 "" > "$work/refused.cpp"                   # the player names room 9 of 1
room room "std::exit(0);" > "$work/quits.cpp"       # makeLevel ends the program
room room "" > "$work/warned.cpp"                   # no model for the player

build_level() {  # name: builds work/NAME.cpp into work/out/NAME.phd, which holds "earlier"
  mkdir -p "$work/out"
  echo earlier > "$work/out/$1.phd"
  bash "$source/scripts/build-level" "$work/$1.cpp" -o "$work/out/$1.phd" --build "$build" \
    --work "$work/program-$1" >"$work/$1.out" 2>&1
}

build_level refused
status=$?
[ $status -eq 1 ] && [ "$(cat "$work/out/refused.phd")" = earlier ] && [ ! -e "$work/program-refused/level.phd" ]
check "a refused level: exit 1, and the file at -o is left as it was" $?
grep -q "the game would refuse the level: Kestrune: $work/out/refused.phd: items: .*room 9" "$work/refused.out" &&
  ! grep -q "program-refused/level.phd" "$work/refused.out"
check "the refusal names the level at -o" $? || cat "$work/refused.out"

build_level quits
status=$?
[ $status -eq 1 ] && [ "$(cat "$work/out/quits.phd")" = earlier ] &&
  grep -qx "build-level: $work/quits.cpp: its program ended without writing the level (does makeLevel end the program?)" \
    "$work/quits.out" && ! grep -q "cannot be checked" "$work/quits.out"
check "a program that ends without writing: exit 1 saying so, the earlier file kept" $? || cat "$work/quits.out"

build_level warned
status=$?
[ $status -eq 3 ] && [ "$(head -c 7 "$work/out/warned.phd")" != earlier ] && [ ! -e "$work/program-warned/level.phd" ] &&
  grep -q "^$work/out/warned.phd: item 0 (type 0): " "$work/warned.out" &&
  grep -qx "build-level: wrote $work/out/warned.phd, with the warnings above" "$work/warned.out"
check "a level with warnings: written to -o, exit 3, the warnings naming it" $? || cat "$work/warned.out"

finish_checks
