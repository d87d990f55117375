#!/usr/bin/env bash
# `make run` on a fresh copy of the checkout (its files as they are now, less
# what git ignores, so without any build folder) builds only what it runs: the game and the
# demo level with its music, no test program, benchmark or fuzz target. The
# game then starts, and without a display says so and stops.
set -u
source=$1
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to copy"
  echo "0 passed, 0 failed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, condition result
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "not ok - $1"; failures=$((failures + 1)); fi
}

mkdir "$work/clone"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$work/clone" -xf -
(cd "$work/clone" && env -u DISPLAY -u WAYLAND_DISPLAY make run JOBS=4) >"$work/out" 2>&1
tail -n 3 "$work/out"

grep -q "no display" "$work/out"
check "make run starts the game" $?
[ -x "$work/clone/build/kestrune" ] && [ -f "$work/clone/build/LEVEL2_DEMO.PHD" ]
check "the game and its level are built" $?
built=$(cd "$work/clone/build" && find . -path ./CMakeFiles -prune -o -type f -perm -u+x -print | sort | tr '\n' ' ')
[ "$built" = "./kestrune ./kestrune-mkdemo " ]
check "no other program is built (built: $built)" $?

echo "$((3 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
