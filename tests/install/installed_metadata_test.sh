#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's validators on the installed desktop entry and AppStream file: both must pass
# without errors or warnings, and the AppStream file must find its desktop entry in the tree.
set -euo pipefail
build_dir="$1"
id=io.github.voktimer.VokTimer

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# desktop-file-validate exits 0 on warnings and hints, so any output is a failure too.
report="$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1)" ||
  fail "desktop-file-validate: $report"
[[ -z "$report" ]] || fail "desktop-file-validate: $report"
# appstreamcli fails on errors and warnings; info and pedantic notes pass.
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
echo "installed metadata test passed"
