#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this build folder and checks it: its fields, that the libraries
# and fonts the program needs are declared dependencies and Qt's Wayland platform and the sound
# server's backend recommended, that it holds exactly the installed files under /usr, that its
# changelog is of this version, that Debian's own checker (lintian) finds no error and no
# warning in it, and that the unpacked tree starts from its desktop entry.
set -euo pipefail
build_dir="$1" expected_files="$2" version="$3"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
package="$work/voktimer_${version}_$(dpkg --print-architecture).deb"
[[ -f "$package" ]] || fail "no $package: $(ls "$work")"

field() { dpkg-deb --field "$package" "$1"; }
[[ "$(field Package)" == voktimer ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Section)" == utils ]] || fail "Section: $(field Section)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
[[ -n "$(field Description)" ]] || fail "no Description"
# The names alone, without versions.
depends="$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')"
# Qt Charts comes with the chart module alone, which dpkg-shlibdeps must have read.
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 fonts-liberation; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done

# Recommended: Qt's Wayland platform and libcanberra's backend for the sound server; libcanberra
# itself (the sounds, loaded at the first) is named by hand.
grep -qx libcanberra0 <<<"$depends" || fail "Depends lacks libcanberra0: $(field Depends)"
recommends="$(field Recommends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')"
for wanted in qt6-wayland libcanberra-pulse; do
  grep -qx "$wanted" <<<"$recommends" || fail "Recommends lacks $wanted: $(field Recommends)"
done

diff -u <(sed 's|^|usr/|' "$expected_files") \
  <(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the package's files differ from $expected_files"

dpkg-deb --extract "$package" "$work/root"
gzip -dc "$work/root/usr/share/doc/voktimer/changelog.gz" >"$work/changelog"
changelog_version="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[[ "$changelog_version" == "$version" ]] || fail "the changelog's latest entry is $changelog_version"

# The checks of Debian's own profile; notes (I:) and pedantic ones (P:) are shown but pass.
# Lintian warns on stderr that it runs as root, which the tests do.
lintian --profile debian --fail-on error,warning --info --pedantic "$package" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian reports errors or warnings"
cat "$work/lintian.log"

bash "$(dirname "${BASH_SOURCE[0]}")/desktop_launch.sh" "$work/root/usr"
echo "package test passed"
