#!/usr/bin/env bash
# kestrune-run end to end: exit codes, the trace's shape and its determinism.
set -u
runner=$1
mkdemo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

"$mkdemo" "$work"
printf '# walk, look around\n0 +KeyW\n10 mouse 100 50\n20 -KeyW\n' > script.txt

"$runner" --no-render --turns 40 --input script.txt --trace a.jsonl >out.txt 2>&1
check "runs the level and exits 0" $?
[ "$(wc -l < a.jsonl)" -eq 40 ]
check "one trace line per turn" $?
head -1 a.jsonl | grep -Eq '^\{"turn":1,"worldTime":0.033,"player":\{"pos":\[.*\],"room":0,.*"health":[-0-9]+\},"camera":\{"pos":\[.*\],"room":0,"target":\[.*\],"fixedCamera":-1,"lookAtItem":-1\},"triggerFlags":\[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\],"items":\[\{"index":0,"type":0,.*\],"channels":[0-9]+\}$'
check "the first line has the contract's fields" $?
tail -1 a.jsonl | grep -q '"turn":40,"worldTime":1.3199998,'
check "the clock advances 33 ms a turn, summed in single precision" $?

"$runner" --no-render --turns 40 --input script.txt --trace b.jsonl >/dev/null 2>&1
cmp -s a.jsonl b.jsonl
check "the same inputs give the same trace" $?

"$runner" --no-render --turns 3 --level missing.phd >out.txt 2>&1
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-run: cannot open the level file: tried $PWD/missing.phd (no such file)" ]
check "a missing level: exit 1 naming it" $?

head -c 300 LEVEL2_DEMO.PHD > cut.phd
"$runner" --no-render --turns 3 --level cut.phd >out.txt 2>&1
[ $? -eq 1 ] && grep -Eq '^kestrune-run: cut.phd: [a-zA-Z]+: .*\(byte [0-9]+\)$' out.txt
check "a damaged level: exit 1 naming the block" $?

printf '0 +KeyW\n5 +keyw\n' > bad.txt
"$runner" --no-render --input bad.txt >out.txt 2>&1
[ $? -eq 2 ] && [ "$(cat out.txt)" = "kestrune-run: bad.txt: line 2: '5 +keyw': unknown control 'keyw' (did you mean KeyW?)" ]
check "a bad script line: exit 2, the line quoted with the reason and the near match" $?

"$runner" --turns >out.txt 2>&1
[ $? -eq 2 ] && [ "$(cat out.txt)" = "kestrune-run: --turns needs a value: a whole number of 0 or more" ]
check "bad arguments: exit 2 with one line" $?

"$runner" --help >out.txt 2>err.txt
[ $? -eq 0 ] && grep -q '^usage: kestrune-run' out.txt && grep -q -- '--audio-out PATH' out.txt && [ ! -s err.txt ]
check "--help: the usage on standard output, exit 0" $?

# Each output that cannot be written stops the run before it starts: exit 2
# and one line naming the path; nothing is left behind.
for output in "--trace nowhere/t.jsonl" "--screenshot nowhere/p.png" "--audio-out nowhere/s.wav" \
              "--screenshot-every 5 --screenshot-dir nowhere"; do
  render=--no-render
  case $output in --screenshot*) render="";; esac
  # shellcheck disable=SC2086
  "$runner" $render --turns 3 $output >out.txt 2>&1
  status=$?
  path=${output##* }
  [ $status -eq 2 ] && [ "$(wc -l < out.txt)" -eq 1 ] && grep -q "^kestrune-run: cannot write the .* $path" out.txt
  check "a bad output path ($output): exit 2 naming it" $?
done
"$runner" --turns 3 --screenshot last.png --audio-out sound.wav --level missing.phd >out.txt 2>&1
[ $? -eq 1 ] && [ ! -e last.png ] && [ ! -e sound.wav ]
check "outputs tried before a run that then fails are not left behind" $?

"$mkdemo" --help >out.txt 2>err.txt
[ $? -eq 0 ] && grep -q '^usage: kestrune-mkdemo \[FOLDER\]' out.txt && [ ! -s err.txt ]
check "kestrune-mkdemo --help: the usage, exit 0" $?
"$mkdemo" one two >out.txt 2>&1
[ $? -eq 2 ] && [ "$(cat out.txt)" = "kestrune-mkdemo: unexpected argument 'two'; kestrune-mkdemo --help says what it takes" ]
check "kestrune-mkdemo with two folders: exit 2 with one line" $?
"$mkdemo" nowhere >out.txt 2>&1
[ $? -eq 1 ] && [ "$(cat out.txt)" = "kestrune-mkdemo: cannot write nowhere/LEVEL2_DEMO.PHD" ]
check "kestrune-mkdemo into a missing folder: exit 1 naming the file" $?

finish_checks
