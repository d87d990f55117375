#!/usr/bin/env bash
# The character with the player code, through the headless runner: stand,
# walk, run, jump, step up, climb a ledge, jump up to a high ledge and climb it, catch
# it from a running jump, shimmy and let go, slide down a slope, pick an item
# up, and a swim from a fall into water to climbing out. Checked on the trace.
set -u
runner=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

# The player's field of trace line N of file T: pos gives "x,y,z", the
# others a number.
field() {
  sed -n "${2}p" "$1" | grep -o "\"player\":{.*" | grep -o "\"$3\":\(\[[^]]*\]\|-\?[0-9.]*\)" | head -1 |
    sed -e "s/\"$3\"://" -e 's/\[//' -e 's/\]//'
}
x() { field "$1" "$2" pos | cut -d, -f1; }
y() { field "$1" "$2" pos | cut -d, -f2; }
z() { field "$1" "$2" pos | cut -d, -f3; }
# True when a trace line from turn A to turn B shows the player with this
# state and footing.
seen() {  # file, a, b, state, footing
  sed -n "${2},${3}p" "$1" | grep -q "\"state\":$4,\"anim\":[0-9]*,\"frame\":[0-9]*,\"footing\":$5,"
}
between() {  # value, low, high
  awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(v >= a && v <= b) }'
}
run() {  # level, script text, turns, trace
  printf "$2" > script.txt
  "$runner" --no-render --turns "$3" --level "$1" --input script.txt --trace "$4" >out.txt 2>&1
}

"$writer" low.phd ledge 2 && "$writer" high.phd ledge 4 && "$writer" water.phd water &&
  "$writer" slope.phd slope && "$writer" pickup.phd pickup && "$writer" step.phd ledge 1
check "the levels are written" $?

# Stand, walk (walk held), stop, run, jump while running, stop.
run low.phd '10 +KeyShift\n11 +KeyW\n41 -KeyW\n42 -KeyShift\n60 +KeyW\n75 +KeySpace\n81 -KeySpace\n110 -KeyW\n' 140 a.jsonl
check "the runner plays the level" $?
[ "$(field a.jsonl 5 state)" = "2" ] && [ "$(field a.jsonl 5 footing)" = "1" ]
check "standing on the ground at the start" $?
[ "$(field a.jsonl 30 state)" = "0" ] && between "$(awk -v a="$(z a.jsonl 25)" -v b="$(z a.jsonl 35)" 'BEGIN { print b - a }')" 110 130
check "walking covers about 12 units a frame" $?
[ "$(field a.jsonl 55 state)" = "2" ] && [ "$(z a.jsonl 55)" = "$(z a.jsonl 59)" ]
check "standing still once forward is released" $?
[ "$(field a.jsonl 74 state)" = "1" ] && between "$(awk -v a="$(z a.jsonl 64)" -v b="$(z a.jsonl 74)" 'BEGIN { print b - a }')" 330 370
check "running covers about 35 units a frame" $?
seen a.jsonl 76 85 3 0 && between "$(y a.jsonl 85)" -400 -100
check "the running jump takes off" $?
between "$(awk -v a="$(z a.jsonl 76)" -v b="$(z a.jsonl 98)" 'BEGIN { print b - a }')" 900 1200
check "and flies about a sector" $?
seen a.jsonl 96 108 1 1 && [ "$(y a.jsonl 108)" = "0" ]
check "it lands running" $?
[ "$(field a.jsonl 140 state)" = "2" ] && [ "$(z a.jsonl 135)" = "$(z a.jsonl 140)" ] && [ "$(x a.jsonl 140)" = "1536" ]
check "and stops straight ahead" $?

# A step 256 up: walking and running take it with their step-up animations.
run step.phd '5 +KeyShift\n6 +KeyW\n240 -KeyW\n' 250 s1.jsonl
grep -q '"state":0,"anim":5[78],' s1.jsonl && [ "$(y s1.jsonl 250)" = "-256" ]
check "walking steps up onto the step" $?
run step.phd '5 +KeyW\n100 -KeyW\n' 120 s2.jsonl
grep -q '"state":1,"anim":5[56],' s2.jsonl && [ "$(y s2.jsonl 120)" = "-256" ] && [ "$(field s2.jsonl 120 state)" = "2" ]
check "running steps up onto it too" $?

# Run into a 512 ledge, then forward and action climb it.
run low.phd '5 +KeyW\n110 +KeyE\n' 170 b.jsonl
[ "$(y b.jsonl 105)" = "0" ] && between "$(z b.jsonl 105)" 3900 4095
check "the ledge stops the run at its foot" $?
seen b.jsonl 110 150 56 1
check "forward and action climb the 512 ledge" $?
[ "$(y b.jsonl 165)" = "-512" ] && between "$(z b.jsonl 165)" 4150 8192
check "the climb ends on top of the ledge" $?

# A 1024 ledge: forward and action jump up, grab it, hang and climb up.
run high.phd '5 +KeyW\n90 +KeyE\n' 200 c.jsonl
seen c.jsonl 90 130 28 0
check "forward and action jump up at the high ledge" $?
seen c.jsonl 100 140 10 3 && grep '"footing":3,' c.jsonl | head -1 | grep -q '"pos":\[1536,-289,'
check "the hands catch the ledge, feet 735 below it" $?
seen c.jsonl 110 180 19 3
check "forward climbs up from hanging" $?
[ "$(y c.jsonl 200)" = "-1024" ] && [ "$(field c.jsonl 200 footing)" = "1" ]
check "and the character stands on the high ledge" $?

# A running jump with action held reaches for the high ledge and catches it.
run high.phd '5 +KeyW\n60 +KeySpace\n66 -KeySpace\n60 +KeyE\n' 100 e.jsonl
seen e.jsonl 62 80 11 0
check "action during a running jump reaches" $?
seen e.jsonl 70 90 10 3 && grep '"footing":3,' e.jsonl | head -1 | grep -q '"pos":\[1536,-289,'
check "and the hands catch the high ledge" $?

# Hanging: shimmy left along the ledge, then let go and land.
run high.phd '5 +KeyW\n90 +KeyE\n100 -KeyW\n125 +KeyA\n150 -KeyA\n160 -KeyE\n' 200 f.jsonl
seen f.jsonl 126 149 30 3 && between "$(awk -v a="$(x f.jsonl 126)" -v b="$(x f.jsonl 146)" 'BEGIN { print a - b }')" 100 250 &&
  [ "$(y f.jsonl 146)" = "-289" ]
check "left while hanging shimmies along the ledge" $?
seen f.jsonl 160 170 28 0 && [ "$(y f.jsonl 200)" = "0" ] && [ "$(field f.jsonl 200 state)" = "2" ]
check "letting go drops to the floor and stands" $?

# Running onto a steep slope slides down it, then runs on at the bottom.
run slope.phd '5 +KeyW\n' 110 g.jsonl
seen g.jsonl 50 100 24 2 && between "$(y g.jsonl 80)" 300 900
check "a steep slope slides the character down" $?
[ "$(y g.jsonl 110)" = "1024" ] && [ "$(field g.jsonl 110 state)" = "1" ] && [ "$(field g.jsonl 110 footing)" = "1" ]
check "and it runs on at the bottom" $?

# Action alone next to a pickup: the character steps onto it and bends
# down, and the pickup vanishes at frame 40 of the pick-up.
run pickup.phd '5 +KeyE\n8 -KeyE\n' 70 h.jsonl
item84() { sed -n "${1}p" h.jsonl | grep -o '"type":84,[^}]*' | grep -o '"flags":[0-9]*' | cut -d: -f2; }
seen h.jsonl 5 10 39 1 && [ "$(z h.jsonl 10)" = "1700" ]
check "action next to a pickup picks it up" $?
[ "$(item84 40)" = "0" ] && [ "$(item84 50)" = "256" ] && [ "$(field h.jsonl 70 state)" = "2" ]
check "the pickup vanishes late in the pick-up, then the character stands" $?

# Run off into the water, tread, swim, surface, turn back and climb out.
run water.phd '5 +KeyW\n60 -KeyW\n100 +KeySpace\n130 -KeySpace\n150 +KeyS\n151 +KeySpace\n185 -KeySpace\n186 -KeyS\n200 +KeyA\n245 -KeyA\n246 +KeyW\n400 +KeyE\n' 520 d.jsonl
seen d.jsonl 55 75 18 4
check "falling into the water enters it" $?
seen d.jsonl 75 100 13 4 && seen d.jsonl 100 130 17 4
check "treads water, and swims while jump is held" $?
seen d.jsonl 180 200 33 5 && grep '"footing":5,' d.jsonl | head -1 | grep -q '"pos":\[[-0-9.]*,256,'
check "swimming up reaches the surface" $?
seen d.jsonl 246 440 34 5
check "swims forward at the surface" $?
seen d.jsonl 400 480 55 5 && [ "$(y d.jsonl 520)" = "0" ] && [ "$(field d.jsonl 520 footing)" = "1" ] &&
  between "$(z d.jsonl 520)" 0 4095
check "forward and action climb out onto the dry floor" $?

finish_checks
