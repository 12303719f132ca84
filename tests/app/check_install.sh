#!/usr/bin/env bash
# Installs the window's part of the build into an empty prefix and checks that
# the program, its desktop entry and its icon land where desktops look.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component kasutama_app --prefix "$prefix" >/dev/null
fail=0
expect() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing: $1"
    fail=1
  fi
}
expect bin/kasutama
expect share/applications/kasutama.desktop
expect share/icons/hicolor/32x32/apps/kasutama.png
[ -x "$prefix/bin/kasutama" ] || { echo "not executable: bin/kasutama"; fail=1; }
entry="$prefix/share/applications/kasutama.desktop"
if [ -e "$entry" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail=1
  fi
  for key in 'Name=' 'Name\[ja\]=' 'Exec=kasutama$' 'Icon=kasutama$'; do
    grep -q "^$key" "$entry" || { echo "desktop entry lacks $key"; fail=1; }
  done
fi
icon="$prefix/share/icons/hicolor/32x32/apps/kasutama.png"
if [ -e "$icon" ]; then
  # A PNG header, then IHDR with width and height 32.
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || { echo "icon is not a PNG"; fail=1; }
  [ "${header:32:16}" = 0000002000000020 ] || { echo "icon is not 32 x 32"; fail=1; }
fi
exit $fail
