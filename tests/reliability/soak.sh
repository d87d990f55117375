#!/usr/bin/env bash
# One soak run: a level in the headless runner for TURNS turns of seeded
# random input, without pictures, mixing its sound, with the trace checked
# line by line as it comes.
#   soak.sh RUNNER LEVELINFO LEVEL TURNS SEED [--need-spawns]
set -euo pipefail
runner="$1" levelinfo="$2" level="$3" turns="$4" seed="$5"
shift 5
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

info="$("$levelinfo" --json "$level")"
rooms="$(python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["rooms"])' <<<"$info")"
items="$(python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["items"])' <<<"$info")"
python3 "$here/soak_input.py" "$turns" "$seed" > "$work/input.txt"

# The mixer only reclaims channels when it runs, so the sound is mixed (and dropped).
set +e
"$runner" --level "$level" --music "$work/none.ogg" --no-render --turns "$turns" \
  --input "$work/input.txt" --trace /dev/stdout --audio-out "$work/sound.wav" \
  2> "$work/stderr.txt" | python3 "$here/soak_check.py" "$rooms" "$items" "$turns" "$@"
codes=("${PIPESTATUS[@]}")
set -e
if [ "${codes[0]}" -ne 0 ]; then
  echo "soak: the runner exited with ${codes[0]}" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
# It runs without music on purpose; the one line saying so is expected.
grep -v '^Kestrune: no music: cannot open .*none\.ogg$' "$work/stderr.txt" > "$work/errors.txt" || true
if [ -s "$work/errors.txt" ]; then
  echo "soak: the runner wrote errors:" >&2
  cat "$work/errors.txt" >&2
  exit 1
fi
exit "${codes[1]}"
