#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test, in the normal build and under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzzer of core for a while.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$source_dir"

scripts/install-deps.sh --test
scripts/check-format.sh
for preset in default sanitize fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
