#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds VokTimer and starts it through its launcher, which runs it in
# the user's data folder (where it keeps voklog.txt; VOKTIMER_DIR chooses another folder).
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$source_dir/build/default"

# Built from the source folder, where the presets are; a relative VOKTIMER_DIR still names a
# folder under the caller's working directory.
(
  cd "$source_dir"
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target voktimer-launcher
)

# The build's launcher starts the build's own program with the source tree's read-me.
exec "$build_dir/app/bin/voktimer" "$@"
