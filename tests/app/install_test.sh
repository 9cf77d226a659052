#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the program, its desktop entry,
# icon, metainfo and manual page land where a desktop, a software centre and
# man look for them, nothing else comes along, each passes its own validator
# without a remark, they agree with each other and with the program, and the
# installed program runs from its new place.
set -euo pipefail
build=$1
cmake=${2:-cmake}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
id=org.photopick.photopick

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
expected="bin/photopick
share/applications/$id.desktop
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/photopick.1
share/metainfo/$id.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$installed" = "$expected" ] || fail "installed files: $installed"
[ -x "$prefix/bin/photopick" ] || fail "bin/photopick is not executable"
program() { env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/photopick" "$@"; }

entry="$prefix/share/applications/$id.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# StartupWMClass: an X11 desktop matches the window, whose class is the
# program's name, to this entry, which is named after the id.
for line in 'Exec=photopick %f' "Icon=$id" 'GenericName=Picture picker' \
            'Categories=Graphics;Viewer;' 'StartupWMClass=photopick'; do
  grep -qxF "$line" "$entry" || fail "no line $line"
done
# Claiming a file type would make photopick the opener of pictures.
! grep -q '^MimeType' "$entry" || fail "the entry claims file types"
# The icon theme finds an icon by the entry's name for it.
icon=$(sed -n 's/^Icon=//p' "$entry")
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "no SVG icon $icon"

# validate-tree also checks that the metainfo's launchable is installed.
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
for check in "validate $metainfo" "validate-tree $prefix"; do
  # shellcheck disable=SC2086
  report=$(appstreamcli $check --pedantic --no-net 2>&1) || fail "appstreamcli $check: $report"
  ! grep -qE '^ *[EWIP]: ' <<<"$report" || fail "appstreamcli $check: $report"
done
grep -qF "<id>$id</id>" "$metainfo" || fail "metainfo is not $id"
grep -qF "<binary>photopick</binary>" "$metainfo" || fail "metainfo provides no binary"

# The manual page is written by hand: it must render cleanly and keep up
# with the program's version and every option --help names.
page="$prefix/share/man/man1/photopick.1"
report=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff: $report"
[ -z "$report" ] || fail "groff warns: $report"
rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
options=$(program --help | sed -nE 's/^  ((-[a-z0-9]+, )*--?[a-z0-9]+).*/\1/p' | tr ',' ' ')
[ -n "$options" ] || fail "no options in --help"
for option in $options; do
  # An entry of its own, alone or in a list like "-h, --help".
  grep -qE -- "^ +(--?[a-z0-9]+, )*$option(,|$)" <<<"$rendered" || fail "no manual entry for $option"
done
version=$(program --version | sed -n 's/^photopick //p')
[ -n "$version" ] || fail "no version from --version"
grep -qF "\"photopick $version\"" "$page" || fail "the manual page is not for $version"
newest=$(grep -oE '<release version="[^"]+"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, not $version"

usage=$(program --help | head -n 1)
[ "$usage" = 'Usage: photopick [--print | --print0] [FOLDER | FILE]' ] || fail "--help gave: $usage"
echo "installed and validated"
