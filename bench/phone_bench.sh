#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What watching the phone stack costs an idle program: VokTimer with [phone] watch = true
# beside the same program without it, under one Xvfb, on private buses (tests/phone/
# phone_buses.sh) where the tests' stand-in ModemManager (taken for the system bus) and
# GNOME Calls (the session bus) serve and list no call. RUNS instances of each at once, each in
# its own folder, idle; over IDLE_SECONDS, how often each is woken (the scheduler's count of
# times its threads ran, /proc/<pid>/task/*/schedstat) and its CPU as a share of one core,
# median of each.
# Builds nothing: give it a build folder (default: build/bench).
# The times woken are counted over the same IDLE_SECONDS for every instance.
# Usage: bench/phone_bench.sh [build-dir]    (RUNS=3, IDLE_SECONDS=300 may be set)
set -euo pipefail
export LC_ALL=C
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${VOK_PHONE_BUSES:-}" != 1 ]]; then
  VOK_PHONE_BUSES=1 exec bash "$source_dir/tests/phone/phone_buses.sh" bash "$0" "$@"
fi

build="$(realpath "${1:-$source_dir/build/bench}")"
program="$build/app/VokTimer"
runs="${RUNS:-3}"
idle_seconds="${IDLE_SECONDS:-300}"
[[ -x "$program" ]] || { echo "missing $program: build it first" >&2; exit 1; }

source "$source_dir/bench/bench_display.sh"
# The stand-ins serve until their standard input ends, with the bench.
for stand_in in modem_manager gnome_calls; do
  mkfifo "$scratch/$stand_in.in"
  /usr/bin/python3 "$source_dir/tests/phone/$stand_in.py" <"$scratch/$stand_in.in" \
    >"$scratch/$stand_in.out" 2>"$scratch/$stand_in.err" &
  running+=("$!")
  exec {fd}>"$scratch/$stand_in.in"
  for _ in $(seq 100); do grep -qx ready "$scratch/$stand_in.out" && break; sleep 0.1; done
  grep -qx ready "$scratch/$stand_in.out" || { echo "the stand-in $stand_in did not start" >&2; exit 1; }
done

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"
for who in watch plain; do
  for i in $(seq "$runs"); do
    dir="$(mktemp -d "$scratch/run.XXXXXX")"
    printf 'Voks  Day    Date         Start     Duration\r\n' >"$dir/voklog.txt"
    [[ "$who" == watch ]] && printf '[phone]\nwatch = true\n' >"$dir/vokplan.toml"
    launch "$who$i" "$dir" "$program" --no-tray
  done
done
await_windows
# Every watching instance has read both services' calls, then all settle.
for _ in $(seq 200); do
  (($(grep -c '^method ListCalls$' "$scratch/modem_manager.err") >= runs)) &&
    (($(grep -c '^method GetManagedObjects$' "$scratch/gnome_calls.err") >= runs)) && break
  sleep 0.1
done
(($(grep -c '^method ListCalls$' "$scratch/modem_manager.err") >= runs)) ||
  { echo "not every instance watches ModemManager" >&2; exit 1; }
sleep 5
measure_over "$idle_seconds" usage
declare -A cpu wakes
for key in "${!pid_of[@]}"; do
  read -r ns runs_grown <<<"${grown[$key]}"
  who="${key%%[0-9]*}"
  cpu[$who]+="$(core_share "$ns" "${wall_us[$key]}")"$'\n'
  wakes[$who]+="$runs_grown"$'\n'
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $runs instances each, idle ${idle_seconds} s"
echo
watch_wakes="$(printf '%s' "${wakes[watch]}" | median)"
plain_wakes="$(printf '%s' "${wakes[plain]}" | median)"
watch_cpu="$(printf '%s' "${cpu[watch]}" | median)"
plain_cpu="$(printf '%s' "${cpu[plain]}" | median)"
printf '| %-44s | %10s | %-10s | %-6s |\n' figure value goal result
printf '| %-44s | %10s | %-10s | %-6s |\n' --- --- --- ---
awk -v ww="$watch_wakes" -v pw="$plain_wakes" -v wc="$watch_cpu" -v pc="$plain_cpu" 'BEGIN {
  printf "| %-44s | %10d | %-10s | %-6s |\n", "times woken, idle, watch = true", ww, "<= without", (ww <= pw) ? "pass" : "MISS"
  printf "| %-44s | %10d | %-10s | %-6s |\n", "times woken, idle, without", pw, "", ""
  printf "| %-44s | %10.4f | %-10s | %-6s |\n", "CPU idle, watch = true (% of core)", wc, "", ""
  printf "| %-44s | %10.4f | %-10s | %-6s |\n", "CPU idle, without (% of core)", pc, "", ""
}'
