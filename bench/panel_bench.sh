#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the panel icon costs a timed call: VokTimer timing a call with its icon on a panel beside
# the same program with --no-tray, under one Xvfb, on a private session bus with the tests'
# stand-in panel host (tests/e2e/panel_host.py), which reads an item's properties again at
# every change signal as a panel does. RUNS instances of each at once, each in its own folder;
# CPU over CALL_SECONDS of the call, as a share of one core, median of each.
# Builds nothing: give it a build folder (default: build/bench).
# Usage: bench/panel_bench.sh [build-dir]    (RUNS=3, CALL_SECONDS=600 may be set)
set -euo pipefail
export LC_ALL=C
if [[ -z "${VOK_PRIVATE_BUS:-}" ]]; then
  exec env VOK_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$source_dir/build/bench}")"
program="$build/app/VokTimer"
runs="${RUNS:-3}"
call_seconds="${CALL_SECONDS:-600}"
[[ -x "$program" ]] || { echo "missing $program: build it first" >&2; exit 1; }
host() { /usr/bin/python3 "$source_dir/tests/e2e/panel_host.py" "$@"; }

source "$source_dir/bench/bench_display.sh"
export XDG_DATA_DIRS="$source_dir/data:/usr/share"
host serve >"$scratch/host.log" 2>&1 &
running+=("$!")
for _ in $(seq 100); do grep -q serving "$scratch/host.log" && break; sleep 0.1; done

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"
declare -A pid_of
for who in icon plain; do
  for i in $(seq "$runs"); do
    dir="$(mktemp -d "$scratch/run.XXXXXX")"
    printf 'Voks  Day    Date         Start     Duration\r\n' >"$dir/voklog.txt"
    option=()
    [[ "$who" == plain ]] && option=(--no-tray)
    (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$program" start "${option[@]}") &
    pid_of["$who$i"]=$!
    running+=("$!")
  done
done
for key in "${!pid_of[@]}"; do
  timeout 60 xdotool search --sync --onlyvisible --pid "${pid_of[$key]}" >/dev/null ||
    { echo "instance $key showed no window" >&2; exit 1; }
done
# Every icon registered, then the calls settle past their first second.
for _ in $(seq 100); do (($(host items | wc -l) == runs)) && break; sleep 0.1; done
(($(host items | wc -l) == runs)) || { echo "only $(host items | wc -l) of $runs icons registered" >&2; exit 1; }
sleep 2
declare -A cpu_start wall_start
for key in "${!pid_of[@]}"; do
  wall_start[$key]="${EPOCHREALTIME/./}"
  cpu_start[$key]="$(cpu_ns "${pid_of[$key]}")"
done
sleep "$call_seconds"
declare -A samples
for key in "${!pid_of[@]}"; do
  cpu_end="$(cpu_ns "${pid_of[$key]}")"
  wall=$((${EPOCHREALTIME/./} - ${wall_start[$key]}))
  samples[${key%%[0-9]*}]+="$(awk -v c="$((cpu_end - cpu_start[$key]))" -v w="$wall" 'BEGIN { print 100 * c / (w * 1000) }')"$'\n'
done
tooltip="$(host prop ToolTip)"
echo "a tooltip after ${call_seconds} s: '$tooltip'"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $runs instances each"
echo
icon="$(printf '%s' "${samples[icon]}" | median)"
plain="$(printf '%s' "${samples[plain]}" | median)"
printf '| %-44s | %10s | %-10s | %-6s |\n' figure value goal result
printf '| %-44s | %10s | %-10s | %-6s |\n' --- --- --- ---
awk -v i="$icon" -v p="$plain" 'BEGIN {
  printf "| %-44s | %10.3f | %-10s | %-6s |\n", "CPU over the call with the icon (% of core)", i, "< 1 %", (i < 1) ? "pass" : "MISS"
  printf "| %-44s | %10.3f | %-10s | %-6s |\n", "CPU over the call with --no-tray (% of core)", p, "", ""
  r = (p > 0) ? i / p : 0
  printf "| %-44s | %10.2f | %-10s | %-6s |\n", "ratio", r, "<= 1.5x", (r <= 1.5) ? "pass" : "MISS"
}'
