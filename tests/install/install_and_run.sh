#!/bin/sh
# Installs the build into a fresh prefix, checks the menu entry and its icon, and runs the
# installed program headless from another folder with no data folder given: it must take
# the installed pack (not the build tree's) and reach the menu without a warning.
# Usage: install_and_run.sh CMAKE BUILD_DIR
set -eu
cmake="$1"
build="$2"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/brightfall-prefix-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; fail "install"; }

[ -x "$prefix/bin/brightfall" ] || fail "no program in $prefix/bin"
[ -f "$prefix/share/brightfall/Loading.plist" ] || fail "no asset pack in $prefix/share/brightfall"
entry="$prefix/share/applications/brightfall.desktop"
[ -f "$entry" ] || fail "no menu entry"
grep -qx "Exec=\"$prefix/bin/brightfall\"" "$entry" || fail "the entry does not start the installed program: $(grep Exec "$entry")"
grep -qx "Icon=brightfall" "$entry" || fail "the entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/brightfall.svg" ] || fail "no icon"

mkdir "$prefix/elsewhere"
cd "$prefix/elsewhere"
env -u BRIGHTFALL_DATA_DIR -u DISPLAY -u WAYLAND_DISPLAY -u BRIGHTFALL_LOG \
  "$prefix/bin/brightfall" --headless --frames 200 --save-dir "$prefix/save" --verbose > out.txt 2>&1 \
  || { cat out.txt; fail "the installed game did not exit 0"; }
grep -qx "game data from $prefix/share/brightfall" out.txt || { cat out.txt; fail "it did not take the installed data"; }
grep -qx "Tao menu scene" out.txt || { cat out.txt; fail "it did not reach the menu"; }
if grep -q "^\[engine\]" out.txt; then cat out.txt; fail "warnings on the way to the menu"; fi
[ -f "$prefix/save/save.db" ] || fail "no save written"
echo "installed into $prefix and ran from there"
