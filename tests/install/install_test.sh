#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a player gets:
# the files in their places, the menu entry, the icons, the manuals, every
# program's --version and --help, and the installed game run from another
# folder on a virtual display, finding the installed level.
#   install_test.sh BUILD_DIR VERSION "PROGRAM;PROGRAM..." SOURCE_DIR
set -u
build=$1
version=$2
IFS=';' read -r -a programs <<<"$3"
source=$4
# The real path: the game names its data folder as the system resolves it.
work=$(cd "$(mktemp -d)" && pwd -P)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
checks=0

check() {  # name, condition result
  checks=$((checks + 1))
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "not ok - $1"; failures=$((failures + 1)); fi
}

# The system's GL driver and SDL keep blocks until exit (tests/game/game_test.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

prefix=/usr/local
root="$work/root"
installed="$root$prefix"
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
check "cmake --install into a DESTDIR" $?

# Exactly these files: the game with the system's games and a link to it
# among the tools, the tools, the level and music, the menu entry, the
# software centres' listing, the icons, the copyright and change log, and a
# compressed manual for each program that has one.
{
  for p in "${programs[@]}"; do
    echo "bin/$p"
    for manual in "$source"/packaging/man/"$p".[1-8].in; do
      [ -e "$manual" ] || continue
      name=$(basename "$manual" .in)
      echo "share/man/man${name##*.}/$name.gz"
    done
  done
  echo games/kestrune
  echo share/kestrune/LEVEL2_DEMO.PHD
  echo share/kestrune/05.ogg
  echo share/applications/kestrune.desktop
  echo share/metainfo/invalid.kestrune.Kestrune.metainfo.xml
  echo share/icons/hicolor/48x48/apps/kestrune.png
  echo share/icons/hicolor/256x256/apps/kestrune.png
  echo share/doc/kestrune/copyright
  echo share/doc/kestrune/changelog.gz
} | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l) | sed "s|^\./${prefix#/}/||" | sort >"$work/got"
diff "$work/expected" "$work/got"
check "the installed files are exactly the expected ones" $?
[ "$(readlink "$installed/bin/kestrune")" = ../games/kestrune ]
check "bin/kestrune is a link to the game among the games" $?

for p in "${programs[@]}"; do
  [ "$("$installed/bin/$p" --version)" = "$p $version" ]
  check "$p --version prints '$p $version'" $?
  "$installed/bin/$p" --help >"$work/help" 2>&1 && grep -q "usage: $p" "$work/help"
  check "$p --help prints its usage and exits 0" $?
done
"$installed/games/kestrune" --help | grep -qF "$installed/share/kestrune"
check "the game's --help names the installed data folder" $?

desktop="$installed/share/applications/kestrune.desktop"
desktop-file-validate "$desktop"
check "desktop-file-validate passes on the menu entry" $?
grep -qx "Exec=$prefix/games/kestrune" "$desktop" && grep -qx "Icon=kestrune" "$desktop"
check "the menu entry starts the installed game and names its icon" $?

for size in 48 256; do
  icon="$installed/share/icons/hicolor/${size}x${size}/apps/kestrune.png"
  # The PNG signature, then the IHDR chunk's width and height (big-endian).
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
  [ "$header" = "$want" ]
  check "the ${size}x${size} icon is a PNG of that size" $?
done

for manual in "$installed"/share/man/man*/*; do
  text=$(gzip -dc "$manual")
  warnings=$(printf '%s\n' "$text" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] && grep -q "kestrune $version" <<<"$text" && ! grep -q "@" <<<"$text"
  check "$(basename "$manual") renders without warnings, names the version, has no template left" $?
done
gzip -dc "$installed/share/man/man6/kestrune.6.gz" | grep -q "$prefix/share/kestrune"
check "the game's manual names the installed data folder" $?

metainfo="$installed/share/metainfo/invalid.kestrune.Kestrune.metainfo.xml"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1
  check "appstreamcli validate passes on the software centres' listing" $?
  grep -v '^✔' "$work/appstream.txt" | grep -q '^[EW]:' && cat "$work/appstream.txt"
fi
grep -q "<release version=\"$version\"" "$metainfo" && grep -q "<launchable type=\"desktop-id\">kestrune.desktop<" "$metainfo"
check "the listing names this version among its releases and launches the menu entry" $?
[ "$(gzip -dc "$installed/share/doc/kestrune/changelog.gz" | head -n1 | sed -n 's/^kestrune (\([^)]*\)).*/\1/p')" = "$version" ]
check "the change log's newest entry is this version" $?

level="$installed/share/kestrune/LEVEL2_DEMO.PHD"
"$installed/bin/kestrune-levelinfo" "$level" >/dev/null
check "kestrune-levelinfo reads the installed level" $?
(cd "$work" && "$installed/bin/kestrune-run" --level "$level" --music "$installed/share/kestrune/05.ogg" \
  --turns 10 --no-render >/dev/null)
check "kestrune-run plays the installed level" $?

# A virtual display of its own: -displayfd picks a free display number with
# no race against other X servers starting on the machine.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

run_game() {  # folder, seconds; sets status, output in $work/out
  (cd "$1" && timeout --preserve-status -s TERM "$2" "$installed/games/kestrune") >"$work/out" 2>&1
  status=$?
}

# From a folder without a level it plays the installed one until closed.
mkdir -p "$work/elsewhere"
run_game "$work/elsewhere" 5
[ "$status" -eq 0 ] && ! grep -q "Kestrune:" "$work/out"
check "the installed game, started elsewhere, plays the installed level and exits 0 on close (got $status)" $?
cat "$work/out"

# A level in the current folder comes first, even a damaged one.
mkdir -p "$work/own"
head -c 100 "$level" >"$work/own/LEVEL2_DEMO.PHD"
run_game "$work/own" 20
[ "$status" -eq 1 ] && grep -Eq 'LEVEL2_DEMO.PHD: [a-zA-Z]+: .*\(byte [0-9]+\)$' "$work/out"
check "a level in the current folder is the one played (a damaged one is reported)" $?

# With the installed level gone, one line names both places.
rm "$level"
run_game "$work/elsewhere" 20
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/out")" -eq 1 ] &&
  grep -qF "$work/elsewhere/LEVEL2_DEMO.PHD" "$work/out" && grep -qF "$level" "$work/out"
check "a level found nowhere: one line naming both places, exit 1" $?
cat "$work/out"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
