#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a player gets:
# the files in their places, the menu entry, the icons, the manuals, every
# program's --version and --help, and the installed game run from another
# folder on a virtual display, finding the installed level and keeping what
# the player makes (F12's pictures, the settings) in the player's home.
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
# A player's home of its own, with the desktop's defaults for its folders.
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_PICTURES_DIR
mkdir -p "$HOME"

# The game runs until its window has been up for the seconds given, then is
# closed (SIGTERM, which SDL turns into the window's close); a game that ends
# before its window shows ends the wait. On a loaded machine the window may
# come late, so the time counts from it, not from the start.
start_game() {  # folder, arguments...; sets game
  local folder=$1
  shift
  (cd "$folder" && exec "$installed/games/kestrune" "$@") >"$work/out" 2>&1 &
  game=$!
}
close_game() {  # seconds, keys to press first...; sets status
  local seconds=$1
  shift
  python3 "$source/tests/install/send_key.py" --while "$game" Kestrune "$@" >>"$work/keys.log" 2>&1 &&
    sleep "$seconds"
  kill -TERM "$game" 2>/dev/null
  wait "$game"
  status=$?
}
run_game() {  # folder, seconds, arguments...; sets status, output in $work/out
  local folder=$1 seconds=$2
  shift 2
  start_game "$folder" "$@"
  close_game "$seconds"
}

# From a folder without a level it plays the installed one until closed.
mkdir -p "$work/elsewhere"
run_game "$work/elsewhere" 5
[ "$status" -eq 0 ] && ! grep -q "Kestrune:" "$work/out"
check "the installed game, started elsewhere, plays the installed level and exits 0 on close (got $status)" $?
cat "$work/out"

# What the player keeps goes into the home's folders: F12's picture and the
# settings, never beside the level or into the installed data folder.
before=$(cd "$installed/share/kestrune" && ls)
start_game "$work/elsewhere"
close_game 2 F12
picture="$HOME/Pictures/Kestrune/kestrune-0000.png"
[ "$status" -eq 0 ] && [ -s "$picture" ] && grep -qxF "Kestrune: screenshot $picture" "$work/out"
check "F12 in the installed game writes its picture into the home's pictures folder and says where" $?
grep -qx "vsync = yes" "$HOME/.config/kestrune/settings.txt" &&
  grep -qx "window_size = 1280x720" "$HOME/.config/kestrune/settings.txt"
check "the installed game keeps its settings in the home's configuration folder" $?
[ "$(cd "$installed/share/kestrune" && ls)" = "$before" ] && [ -z "$(ls "$work/elsewhere")" ]
check "nothing is written beside the level or into the data folder" $?
cat "$work/out" "$work/keys.log"

# A damaged settings line is named; the rest is used and kept.
printf '# mine\nmusic_volume = loud\nwindow_size = 800x600\n' >"$HOME/.config/kestrune/settings.txt"
run_game "$work/elsewhere" 5
[ "$status" -eq 0 ] && grep -q "settings.txt line 2: 'music_volume = loud'" "$work/out" &&
  grep -qx "# mine" "$HOME/.config/kestrune/settings.txt" &&
  grep -qx "window_size = 800x600" "$HOME/.config/kestrune/settings.txt"
check "a damaged settings line is named in one line and the rest is used and kept (got $status)" $?
cat "$work/out"

# Bad arguments: one line, exit 2.
"$installed/bin/kestrune" --level >"$work/out" 2>&1
status=$?
[ "$status" -eq 2 ] && [ "$(cat "$work/out")" = "kestrune: --level needs a file" ]
check "an option without its value is one line and exit 2 (got $status)" $?
"$installed/bin/kestrune" --levle x >"$work/out" 2>&1
[ $? -eq 2 ] && [ "$(wc -l <"$work/out")" -eq 1 ]
check "an unknown option is one line and exit 2" $?

# --level plays a level from anywhere.
cp "$level" "$work/own-level.phd"
run_game "$work/elsewhere" 5 --level "$work/own-level.phd"
[ "$status" -eq 0 ] && ! grep -q "cannot open the level" "$work/out"
check "--level plays the level it names (got $status)" $?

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
