# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the benchmarks that run instances of the program side by side under one Xvfb:
# a scratch folder removed at the end with a runtime folder in it, the display (exported as
# DISPLAY), the processes in "running" ended at exit, and helpers:
#   median        of numbers, one a line, on standard input;
#   usage <pid>   a process's CPU nanoseconds and times run, over every thread;
#   launch <key> <folder> <command...>  the command started in the folder under xcb, as the
#                 instance key of pid_of;
#   await_windows every instance of pid_of has shown a window, else the bench ends;
#   measure_over <seconds> <measure>  for every instance of pid_of, how much each number that
#                 "<measure> <pid>" prints grew over the seconds (grown[key]) and the wall time
#                 it took, in microseconds (wall_us[key]);
#   core_share <ns> <us>  CPU nanoseconds over a wall time as a share of one core, in %.
scratch="$(mktemp -d)"
# Qt warns on every start without one.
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
[[ -s "$scratch/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A thread may end between the listing and the reading.
usage() {
  { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } |
    awk '{ ns += $1; runs += $3 } END { print ns + 0, runs + 0 }'
}

declare -gA pid_of grown wall_us
launch() {
  local key="$1" dir="$2"
  shift 2
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$@") &
  pid_of[$key]=$!
  running+=("$!")
}
await_windows() {
  local key
  for key in "${!pid_of[@]}"; do
    timeout 60 xdotool search --sync --onlyvisible --pid "${pid_of[$key]}" >/dev/null ||
      { echo "instance $key showed no window" >&2; exit 1; }
  done
}
# The starts are read in one pass and the ends in another in the same order, so that every
# instance is measured over as long. A measure that fails ends the bench.
measure_over() {
  local seconds="$1" measure="$2" key end i
  local -A start_of
  local -a at_start at_end
  for key in "${!pid_of[@]}"; do
    wall_us[$key]="${EPOCHREALTIME/./}"
    start_of[$key]="$("$measure" "${pid_of[$key]}")" || exit 1
  done
  sleep "$seconds"
  for key in "${!pid_of[@]}"; do
    end="$("$measure" "${pid_of[$key]}")" || exit 1
    wall_us[$key]=$((${EPOCHREALTIME/./} - ${wall_us[$key]}))
    read -ra at_start <<<"${start_of[$key]}"
    read -ra at_end <<<"$end"
    grown[$key]=""
    for i in "${!at_start[@]}"; do grown[$key]+="${grown[$key]:+ }$((at_end[i] - at_start[i]))"; done
  done
}
core_share() { awk -v c="$1" -v w="$2" 'BEGIN { print 100 * c / (w * 1000) }'; }
