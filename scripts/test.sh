#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test: all of them in the normal build
# (warnings as errors), the unit, widget and fuzz-seed tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzzer of core on its seeds and then for a while.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$source_dir"

# Each step's time is printed, for the figures in the README.
step() {
  local started=$SECONDS
  "$@"
  echo "[test.sh] $* took $((SECONDS - started)) s"
}
step scripts/install-deps.sh --test
scripts/check-format.sh
for preset in ci sanitize fuzz; do
  cmake --preset "$preset" >/dev/null
  step cmake --build --preset "$preset"
  step ctest --preset "$preset"
done
