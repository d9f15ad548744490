#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as the unprivileged user nobody. Root passes every permission check, so
# the permission cases mean something only there. The program is copied into a scratch folder
# that nobody owns (the build folder may not be readable by nobody), and HOME and TMPDIR point
# there. Exits 77 (skipped) when not run as root: the normal run is then unprivileged already.
#   run_unprivileged.sh [--with FILE]... PROGRAM [ARGUMENTS]
# Each FILE (a module the program loads, a file of the checkout a test reads) is copied beside
# it: nobody may not be able to read the build folder or the checkout (a clone in root's home).
set -euo pipefail
[[ $(id -u) -eq 0 ]] || { echo "not root: the normal run is unprivileged already"; exit 77; }
with=()
while [[ "${1:-}" == --with ]]; do
  with+=("$(realpath "$2")")
  shift 2
done
program="$(realpath "$1")"
shift

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$program" "${with[@]}" "$scratch/"
chown -R 65534:65534 "$scratch"
cd "$scratch"
HOME="$scratch" TMPDIR="$scratch" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$scratch/$(basename "$program")" "$@"
