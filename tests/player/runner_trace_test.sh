#!/usr/bin/env bash
# The player through the headless runner: run forward, stop, and read the trace.
set -u
runner=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

# The player's field of trace line N: pos gives "x,y,z", the others a number.
field() {
  sed -n "${1}p" trace.jsonl | grep -o "\"player\":{.*" | grep -o "\"$2\":\(\[[^]]*\]\|-\?[0-9.]*\)" | head -1 |
    sed -e "s/\"$2\"://" -e 's/\[//' -e 's/\]//'
}
z() { field "$1" pos | cut -d, -f3; }

"$writer" corridor.phd
check "the level is written" $?

printf '5 +KeyW\n25 -KeyW\n' > script.txt
"$runner" --no-render --turns 40 --level corridor.phd --input script.txt --trace trace.jsonl >out.txt 2>&1
check "the runner plays the level" $?

[ "$(field 1 state)" = "2" ] && [ "$(field 1 footing)" = "1" ]
check "standing on the ground at the start" $?
[ "$(field 15 state)" = "1" ]
check "running while forward is held" $?
awk -v a="$(z 10)" -v b="$(z 20)" 'BEGIN { exit !(b - a > 350 && b - a < 450) }'
check "ten turns of running cover about 400 units" $?
[ "$(field 35 state)" = "2" ] && [ "$(z 35)" = "$(z 40)" ]
check "standing still again once forward is released" $?
[ "$(field 40 pos | cut -d, -f1)" = "1536" ]
check "running straight keeps x" $?

finish_checks
