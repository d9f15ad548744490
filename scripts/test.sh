#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: all of them in the normal build
# (warnings as errors), the unit, widget and fuzz-seed tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzzer of core on its seeds and then for a while.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$source_dir"

scripts/install-deps.sh --test
scripts/check-format.sh
for preset in ci sanitize fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
