#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a panel pays to poll the status: the installed `voktimer --status` beside `wc -l` on the
# same 600-line log, as whole processes, in one hyperfine run (median of RUNS runs each, after
# a warm-up). The JSON form and the program's own `VokTimer --status`, which loads the
# windowing toolkit's libraries without using them, are shown beside them; so are the status and
# `voktimer --plan` with a plan file beside the log (the commented template with a period),
# which each run of those two finds put in place before it and the others find removed.
# Installs the given build folder (default: build/default) into a temporary prefix.
# Usage: bench/status_bench.sh [build-dir]    (RUNS=30 may be set)
set -euo pipefail
export LC_ALL=C

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$source_dir/build/default}")"
runs="${RUNS:-30}"
command -v hyperfine >/dev/null || { echo "missing hyperfine (scripts/install-deps.sh --test)" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The data folder: a header and 599 timed entries, as a log at the end of a busy period.
export VOKTIMER_DIR="$scratch/data"
mkdir "$VOKTIMER_DIR"
cd "$VOKTIMER_DIR"
{
  printf 'Voks  Day    Date         Start     Duration\r\n'
  days=(Mon Tue Wed Thu Fri Sat Sun)
  for i in $(seq 599); do
    printf '%-3s   %s   %02d/12/26   %02d:%02d:%02d   00:%02d:%02d\r\n' $((i % 2)) "${days[i % 7]}" \
      $((i % 28 + 1)) $((i % 24)) $((i % 60)) $((i * 7 % 60)) $((i % 3)) $((i * 13 % 60))
  done
} >voklog.txt
[[ "$(wc -l <voklog.txt)" == 600 ]] || { echo "the log is not 600 lines" >&2; exit 1; }
plan="$scratch/vokplan.toml"
{ cat "$source_dir/data/vokplan.example.toml"; printf '[period]\nstarts = 2026-12-17\n'; } >"$plan"
without_plan="rm -f $VOKTIMER_DIR/vokplan.toml"
with_plan="cp $plan $VOKTIMER_DIR/vokplan.toml"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "status: $("$prefix/bin/voktimer" --status)"
$with_plan
echo "with the plan: $("$prefix/bin/voktimer" --status); $("$prefix/bin/voktimer" --plan)"
hyperfine -N --style none --warmup 5 --runs "$runs" --export-csv "$scratch/times.csv" \
  -n "bin/voktimer --status" -p "$without_plan" "$prefix/bin/voktimer --status" \
  -n "wc -l voklog.txt" -p "$without_plan" "wc -l voklog.txt" \
  -n "bin/voktimer --status --json" -p "$without_plan" "$prefix/bin/voktimer --status --json" \
  -n "libexec/voktimer/VokTimer --status" -p "$without_plan" \
  "$prefix/libexec/voktimer/VokTimer --status" \
  -n "bin/voktimer --status with a plan" -p "$with_plan" "$prefix/bin/voktimer --status" \
  -n "bin/voktimer --plan with a plan" -p "$with_plan" "$prefix/bin/voktimer --plan" >/dev/null
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $runs runs each"
echo

# times.csv: command,mean,stddev,median,user,system,min,max (seconds), one row a command.
awk -F, -v prefix="$prefix/" '
  NR == 1 { next }
  { name[NR] = $1; median[NR] = $4 * 1000; if ($1 ~ /^wc /) wc = $4 * 1000 }
  END {
    printf "| %-34s | %11s | %9s | %-8s | %-6s |\n", "command", "median (ms)", "x wc -l", "goal", "result"
    printf "| %-34s | %11s | %9s | %-8s | %-6s |\n", "---", "---", "---", "---", "---"
    for (i = 2; i <= NR; i++) {
      n = name[i]; sub(prefix, "", n)
      goal = (n == "bin/voktimer --status") ? "<= 4x" : (n ~ /status with a plan/) ? "<= 2x" : ""
      limit = (goal == "<= 2x") ? 2 : 4
      result = goal == "" ? "" : (median[i] <= limit * wc ? "pass" : "MISS")
      printf "| %-34s | %11.2f | %9.2f | %-8s | %-6s |\n", n, median[i], median[i] / wc, goal, result
    }
  }' "$scratch/times.csv"
