#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the program, its desktop entry and
# its icon land where a desktop looks for them, nothing else comes along, the
# entry passes desktop-file-validate without a remark, and the installed
# program runs from its new place.
set -euo pipefail
build=$1
cmake=${2:-cmake}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
expected='bin/photopick
share/applications/photopick.desktop
share/icons/hicolor/scalable/apps/photopick.svg'
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$installed" = "$expected" ] || fail "installed files: $installed"
[ -x "$prefix/bin/photopick" ] || fail "bin/photopick is not executable"

entry="$prefix/share/applications/photopick.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
for line in 'Exec=photopick %f' 'Icon=photopick' 'GenericName=Picture picker' \
            'Categories=Graphics;Viewer;'; do
  grep -qxF "$line" "$entry" || fail "no line $line"
done
# Claiming a file type would make photopick the opener of pictures.
! grep -q '^MimeType' "$entry" || fail "the entry claims file types"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/photopick.svg" || fail "icon is no SVG"

usage=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/photopick" --help | head -n 1)
[ "$usage" = 'Usage: photopick [--print | --print0] [FOLDER]' ] || fail "--help gave: $usage"
echo "installed and validated"
