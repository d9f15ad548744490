#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and starts it from its desktop entry.
set -euo pipefail
build_dir="$1"

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
bash "$(dirname "${BASH_SOURCE[0]}")/desktop_launch.sh" "$prefix"
