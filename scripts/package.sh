#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the Debian package (build/package/voktimer_<version>_<arch>.deb)
# and installs it with apt, through sudo when not run as root.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$source_dir"

scripts/install-deps.sh
cmake --preset package >/dev/null
cmake --build --preset package
# An older version's package left in the folder must not be the one installed.
rm -f build/package/voktimer_*.deb
cpack --preset package
packages=(build/package/voktimer_*.deb)

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
# --reinstall: a package rebuilt at the same version replaces the one installed.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --reinstall "$source_dir/${packages[0]}"
