#!/usr/bin/env bash
# Runs the code blocks of a document as its reader would, from the
# repository's folder, in the order they appear: a cpp, cmake or text block
# (a runner's input script) is a file, named in its first line's comment,
# and is written there; a sh block is run. Then every cpp block's level is
# built with scripts/build-level, must check clean, and must play 60 turns
# in the runner.
#
# The reader's folder is a scratch folder holding the scripts, and a build/
# whose files are this build's, so nothing is written into the checkout or
# the build. Two commands cannot run as written there: `make build` (the
# build under test is already made) and the game's window, which the same
# engine stands in for without one (build/kestrune runs kestrune-run on the
# level in its folder).
#   docs_test.sh DOCUMENT SOURCE_DIR BUILD_DIR
set -u
doc=$1 source=$2 build=$3
# Closing a GL context at exit unloads the driver, whose blocks then look
# leaked; the runner's pictures would fail a sanitizer build for that alone.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

ln -s "$source/scripts" "$work/scripts"
ln -s "$source/cmake" "$work/cmake"
mkdir "$work/build"
for entry in "$build"/*; do
  case $(basename "$entry") in kestrune|levels) ;; *) ln -s "$entry" "$work/build/" ;; esac
done
cat > "$work/build/kestrune" <<STUB
#!/bin/sh
exec "$build/kestrune-run" --no-render --turns 90
STUB
chmod +x "$work/build/kestrune"
printf 'build:\n\t@true\n' > "$work/Makefile"

# The blocks, in order: blocks/N.KIND holds the text of block N.
mkdir "$work/blocks"
awk -v dir="$work/blocks" '
  /^```/ && !inside { kind = substr($0, 4); inside = 1; n++; file = sprintf("%s/%02d.%s", dir, n, kind); printf "" > file; next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }
' "$doc"
cpp_files=()
for block in "$work"/blocks/*; do
  kind=${block##*.}
  case $kind in
    cpp|cmake|text)
      name=$(head -1 "$block" | sed -n 's,^\(//\|#\) *\([A-Za-z0-9_./-]*\.cpp\|[A-Za-z0-9_./-]*\.txt\)[: ].*,\2,p; s,^\(//\|#\) *\([A-Za-z0-9_./-]*CMakeLists\.txt\)$,\2,p' | head -1)
      if [ -z "$name" ]; then check "block $(basename "$block") names its file in its first line" 1; continue; fi
      mkdir -p "$work/$(dirname "$name")" && cp "$block" "$work/$name"
      [ "$kind" = cpp ] && cpp_files+=("$name") ;;
    sh)
      (cd "$work" && bash -euo pipefail "$block") >"$block.out" 2>&1
      status=$?
      [ $status -eq 0 ] || { echo "--- $(head -1 "$block")"; cat "$block.out"; }
      check "the commands of block $(basename "$block"): $(head -1 "$block")" $status ;;
    *) check "block $(basename "$block") is cpp, cmake, text or sh, not '$kind'" 1 ;;
  esac
done
[ ${#cpp_files[@]} -gt 0 ]
check "the document has level sources" $?

for name in "${cpp_files[@]}"; do
  (cd "$work" && scripts/build-level "$name" -o "checked/${name%.cpp}.phd") >"$work/build-level.out" 2>&1
  status=$?
  [ $status -eq 0 ] || cat "$work/build-level.out"
  check "$name builds into a level with no warnings" $status
  (cd "$work" && build/kestrune-run --no-render --turns 60 --level "checked/${name%.cpp}.phd" >/dev/null)
  check "$name's level plays" $?
done
[ -s "$work/walk.png" ] && [ -s "$work/walk-map.png" ] && [ -s "$work/mygame/LEVEL2_DEMO.PHD" ]
check "the walk-through leaves its level, picture and map" $?
[ -s "$work/mygame/room-0.png" ] && [ -s "$work/vault/map.png" ] && [ -s "$work/vault/walk.png" ]
check "the views and the vault's maps are drawn" $?

finish_checks
