#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what lands there: exactly the listed
# files, the launcher and the program executable, the read-me, the licence, the manual page and
# the changelog, the icons at their sizes, and the desktop entry, AppStream file and icon under
# the one application id.
set -euo pipefail
build_dir="$1" expected_files="$2" source_dir="$3" version="$4"
id=io.github.voktimer.VokTimer

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

diff -u "$expected_files" <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the installed files differ from $expected_files"
for program in bin/voktimer libexec/voktimer/VokTimer; do
  [[ -x "$prefix/$program" ]] || fail "$program is not executable"
done
# The program starts without Qt Charts: the chart module beside it, which the Period window
# loads, is what needs the library.
needed() { readelf -d "$prefix/$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
program_needs="$(needed libexec/voktimer/VokTimer)" module_needs="$(needed libexec/voktimer/libvoktimer-charts.so)"
! grep -q '^libQt6Charts' <<<"$program_needs" || fail "the program needs Qt Charts: $program_needs"
grep -q '^libQt6Charts\.so' <<<"$module_needs" || fail "the chart module lacks Qt Charts: $module_needs"
cmp "$source_dir/data/ReadMe.txt" "$prefix/share/voktimer/ReadMe.txt" || fail "installed ReadMe.txt"
cmp "$source_dir/data/debian/copyright" "$prefix/share/doc/voktimer/copyright" || fail "installed copyright"
# Compressed at build time, and still the sources' text (the manual page with the version).
cmp <(gzip -dc "$prefix/share/man/man1/voktimer.1.gz") \
  <(sed "s/@PROJECT_VERSION@/$version/" "$source_dir/data/voktimer.1") || fail "installed manual page"
cmp <(gzip -dc "$prefix/share/doc/voktimer/changelog.gz") "$source_dir/data/debian/changelog" ||
  fail "installed changelog"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for size in 48 64 128 256; do
  icon="share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(png_size "$prefix/$icon")" == "${size}x${size}" ]] || fail "$icon is $(png_size "$prefix/$icon")"
done
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[[ "$(sed -n 's/^Icon=//p' "$desktop")" == "$id" ]] || fail "desktop entry's Icon"
[[ "$(sed -n 's/^Exec=//p' "$desktop")" == voktimer ]] || fail "desktop entry's Exec"
# Phone shells (Phosh) list only the programs whose entry says they fit a phone.
[[ "$(sed -n 's/^X-Purism-FormFactor=//p' "$desktop")" == "Workstation;Mobile;" ]] ||
  fail "desktop entry's form factors: $(grep FormFactor "$desktop" || echo none)"
grep -Fq "<id>$id</id>" "$metainfo" || fail "AppStream id"
grep -Fq "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "AppStream launchable"
grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo" ||
  fail "AppStream release $version"
echo "installed files test passed"
