#!/usr/bin/env bash
# kestrune-run's memory stays flat while it draws: its peak after 3000 drawn
# turns is within a small factor of its peak after 300. A GL driver whose
# pictures are never finished queues them all, and the peak then grows with
# every turn. The pictures are small so that the turns stay cheap.
#   memory_test.sh RUNNER DEMO_FOLDER (the build's folder with the demo's level and music)
set -u
runner=$(realpath "$1")
demo=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$demo/LEVEL2_DEMO.PHD" "$work/" || { echo "not ok - no demo level in $demo"; exit 1; }
[ ! -f "$demo/05.ogg" ] || cp "$demo/05.ogg" "$work/"  # the music, where this build encodes it

# The system's GL driver keeps blocks until exit, and a small quarantine keeps
# the sanitizer's own holding of freed blocks out of the figure.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16

# Peak resident size in KiB of one run of the runner, or "failed".
peak() {  # turns
  python3 - "$runner" "$1" <<'EOF'
import resource, subprocess, sys
runner, turns = sys.argv[1], sys.argv[2]
done = subprocess.run([runner, "--turns", turns, "--size", "64x36", "--trace", "/dev/null"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if done.returncode == 0 else "failed")
EOF
}

short=$(peak 300)
long=$(peak 3000)
echo "peak after 300 turns: $short KiB, after 3000 turns: $long KiB"
if [ "$short" = failed ] || [ "$long" = failed ]; then
  echo "not ok - the runner failed"; echo "0 passed, 1 failed"; exit 1
fi
# Within a quarter more: the drawing itself holds nothing from turn to turn.
if [ $((long * 4)) -le $((short * 5)) ]; then
  echo "ok - the peak stays flat"; echo "1 passed, 0 failed"
else
  echo "not ok - the peak grows with the turns drawn"; echo "0 passed, 1 failed"; exit 1
fi
