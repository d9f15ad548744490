#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a fuzzer for a bounded time on a scratch copy of its seeds, so the committed seeds are
# only read. Fails when the fuzzer stops on a crash, a sanitizer report or a broken invariant;
# the input that did it is left in the findings folder. VOK_FUZZ_SECONDS in the environment
# replaces SECONDS, for a long run: VOK_FUZZ_SECONDS=600 ctest --preset fuzz
# Usage: run_fuzzer.sh FUZZER SEEDS_DIR SECONDS FINDINGS_DIR
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=${VOK_FUZZ_SECONDS:-$3} findings=$4

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -- "$seeds"/* "$scratch"/
mkdir -p "$findings"
"$fuzzer" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$scratch"
