#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the panel icon costs a timed call: VokTimer timing a call with its icon on a panel beside
# the same program with --no-tray, under one Xvfb, on a private session bus with the tests'
# stand-in panel host (tests/e2e/panel_host.py), which reads an item's properties again at
# every change signal as a panel does. Beside them the same program idle with its icon: how
# often it wakes when nothing happens. RUNS instances of each at once, each in its own folder;
# over CALL_SECONDS, CPU as a share of one core and wake-ups (every thread's runs on a
# processor) a minute, median of each.
# Given a second build folder, its program runs beside in each of the three ways, in the same
# run: the figures of two commits side by side.
# Builds nothing: give it a build folder (default: build/bench).
# Usage: bench/panel_bench.sh [build-dir] [other-build-dir]    (RUNS=3, CALL_SECONDS=600 may be set)
set -euo pipefail
export LC_ALL=C
if [[ -z "${VOK_PRIVATE_BUS:-}" ]]; then
  exec env VOK_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$source_dir/build/bench}")"
declare -A program_of=([this]="$build/app/VokTimer")
builds=(this)
if (($# > 1)); then
  program_of[other]="$(realpath "$2")/app/VokTimer"
  builds+=(other)
fi
runs="${RUNS:-3}"
call_seconds="${CALL_SECONDS:-600}"
for b in "${builds[@]}"; do
  [[ -x "${program_of[$b]}" ]] || { echo "missing ${program_of[$b]}: build it first" >&2; exit 1; }
done
host() { /usr/bin/python3 "$source_dir/tests/e2e/panel_host.py" "$@"; }

source "$source_dir/bench/bench_display.sh"
export XDG_DATA_DIRS="$source_dir/data:/usr/share"
host serve >"$scratch/host.log" 2>&1 &
running+=("$!")
for _ in $(seq 100); do grep -q serving "$scratch/host.log" && break; sleep 0.1; done

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
# Times any of its threads was put on a processor: each is a wake-up.
wakeups() { usage "$1" | cut -d' ' -f2; }
cpu_and_wakeups() {
  local ns
  ns="$(cpu_ns "$1")" || return
  echo "$ns $(wakeups "$1")"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"
for b in "${builds[@]}"; do
  for who in icon plain idle; do
    for i in $(seq "$runs"); do
      dir="$(mktemp -d "$scratch/run.XXXXXX")"
      printf 'Voks  Day    Date         Start     Duration\r\n' >"$dir/voklog.txt"
      options=(start)
      [[ "$who" == plain ]] && options+=(--no-tray)
      [[ "$who" == idle ]] && options=()
      launch "${who}_$b$i" "$dir" "${program_of[$b]}" "${options[@]}"
    done
  done
done
await_windows
# Every icon registered, then the calls settle past their first second.
icons=$((2 * runs * ${#builds[@]}))
for _ in $(seq 100); do (($(host items | wc -l) == icons)) && break; sleep 0.1; done
(($(host items | wc -l) == icons)) || { echo "only $(host items | wc -l) of $icons icons registered" >&2; exit 1; }
sleep 2
measure_over "$call_seconds" cpu_and_wakeups
declare -A samples
for key in "${!pid_of[@]}"; do
  read -r cpu wake <<<"${grown[$key]}"
  group="${key%%[0-9]*}"
  samples[cpu_$group]+="$(core_share "$cpu" "${wall_us[$key]}")"$'\n'
  samples[wake_$group]+="$(awk -v n="$wake" -v w="${wall_us[$key]}" 'BEGIN { print n * 60e6 / w }')"$'\n'
done
tooltip="$(host prop ToolTip)"
echo "the first registered icon's tooltip after ${call_seconds} s: '$tooltip'"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $runs instances each"
echo
median_of() { printf '%s' "${samples[$1]}" | median; }
for b in "${builds[@]}"; do
  ((${#builds[@]} == 1)) || echo "${program_of[$b]}:"
  printf '| %-44s | %10s | %-10s | %-6s |\n' figure value goal result
  printf '| %-44s | %10s | %-10s | %-6s |\n' --- --- --- ---
  awk -v i="$(median_of "cpu_icon_$b")" -v p="$(median_of "cpu_plain_$b")" \
    -v cw="$(median_of "wake_icon_$b")" -v ic="$(median_of "cpu_idle_$b")" \
    -v iw="$(median_of "wake_idle_$b")" 'BEGIN {
    printf "| %-44s | %10.3f | %-10s | %-6s |\n", "CPU over the call with the icon (% of core)", i, "< 1 %", (i < 1) ? "pass" : "MISS"
    printf "| %-44s | %10.3f | %-10s | %-6s |\n", "CPU over the call with --no-tray (% of core)", p, "", ""
    r = (p > 0) ? i / p : 0
    printf "| %-44s | %10.2f | %-10s | %-6s |\n", "ratio", r, "<= 1.5x", (r <= 1.5) ? "pass" : "MISS"
    printf "| %-44s | %10.1f | %-10s | %-6s |\n", "wake-ups a minute, the call with the icon", cw, "", ""
    printf "| %-44s | %10.3f | %-10s | %-6s |\n", "CPU idle with the icon (% of core)", ic, "", ""
    printf "| %-44s | %10.1f | %-10s | %-6s |\n", "wake-ups a minute, idle with the icon", iw, "", ""
  }'
  echo
done
