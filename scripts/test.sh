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
# As many tests at once as the machine has cores: the real-session tests mostly wait on the
# program, and each fuzzer keeps one core busy.
jobs="$(nproc)"

step scripts/install-deps.sh --test
scripts/check-format.sh

# The sanitizers' and the fuzzers' trees are built beside the normal build and its tests, and
# the sanitizers' tests run there too, at the lowest priority: they take the cores that the
# normal build's last steps and its tests (which mostly wait on the program) leave idle, and
# the programs under test come first. In a process group of their own, so that a failure
# stops them all.
later_steps() {
  cmake --preset sanitize >/dev/null
  step nice -n 19 cmake --build --preset sanitize
  cmake --preset fuzz >/dev/null
  step nice -n 19 cmake --build --preset fuzz >build/fuzz-build.log 2>&1 &
  local fuzz_build=$!
  step nice -n 19 ctest --preset sanitize -j "$jobs"
  wait "$fuzz_build"
  cat build/fuzz-build.log
}
export jobs
export -f step later_steps
mkdir -p build
later_log="build/later-steps.log"
setsid bash -c 'set -euo pipefail; later_steps' >"$later_log" 2>&1 &
later=$!
trap 'kill -- "-$later" 2>/dev/null || true' EXIT

cmake --preset ci >/dev/null
step cmake --build --preset ci
step ctest --preset ci -j "$jobs"
wait "$later" || { cat "$later_log"; exit 1; }
trap - EXIT
cat "$later_log"

step ctest --preset fuzz -j "$jobs"
