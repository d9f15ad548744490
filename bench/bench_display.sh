# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that run instances of the program side by side under one Xvfb:
# a scratch folder removed at the end with a runtime folder in it, the display, the processes
# in "running" ended at exit, median (of numbers, one a line, on standard input) and usage (a
# process's CPU nanoseconds and times run, over every thread).
scratch="$(mktemp -d)"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$scratch/display")"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A thread may end between the listing and the reading.
usage() {
  { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } |
    awk '{ ns += $1; runs += $3 } END { print ns + 0, runs + 0 }'
}
