#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# VokTimer's start-up figures beside a bare Qt Widgets program with as many widgets
# (bare_windows), measured in one run, each a median over RUNS runs:
#   - launch to the main window shown, under Xvfb (-noreset) and under the offscreen platform;
#   - peak resident memory (VmHWM) at that moment;
#   - instructions to the shown main window under callgrind (offscreen);
#   - CPU used over 60 s of a timed call under Xvfb, as a share of one core.
# The moment a window is shown comes from libshown_probe.so, preloaded into both programs.
# Given a second build folder, its program is measured beside in the same turns, against the
# same bare window: the figures of two commits side by side in one run.
# Builds nothing: give it a build folder of the bench preset (default: build/bench).
# Usage: bench/startup_bench.sh [build-dir] [other-build-dir]    (RUNS=10, CPU_SECONDS=60 may be
#   set; PLAN=FILE puts that plan beside every log, say one with [phone] watch = true)
set -euo pipefail
export LC_ALL=C

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$source_dir/build/bench}")"
program="$build/app/VokTimer"
bare="$build/bench/bare_windows"
probe="$build/bench/libshown_probe.so"
declare -A binary_of=([program]="$program" [bare]="$bare")
programs=(program)
if (($# > 1)); then
  binary_of[other]="$(realpath "$2")/app/VokTimer"
  programs+=(other)
fi
runs="${RUNS:-10}"
cpu_seconds="${CPU_SECONDS:-60}"
for file in "${binary_of[@]}" "$probe"; do
  [[ -e "$file" ]] || { echo "missing $file: build the bench preset first" >&2; exit 1; }
done
for tool in Xvfb xdotool valgrind; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

source "$source_dir/bench/bench_display.sh"

# fontconfig's caches of the run's own, filled before the first measured run. The system's
# caches hold up only while every process sees the font folders' true times: one run under
# libfaketime (as some tests run) writes them again with its own, and every start after it
# scans every font (2,400 M instructions where the window takes 70 M).
cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$scratch/fontconfig</cachedir>
  <include>/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
export FONTCONFIG_FILE="$scratch/fonts.conf"

# A working folder as the program finds it in use: a log (else a warning box comes first) and
# the read-me. Every run gets a fresh one with the same contents.
new_folder() {
  local dir
  dir="$(mktemp -d "$scratch/run.XXXXXX")"
  printf 'Voks  Day    Date         Start     Duration\r\n' >"$dir/voklog.txt"
  cp "$source_dir/data/ReadMe.txt" "$dir/ReadMe.txt"
  [[ -z "${PLAN:-}" ]] || cp "$PLAN" "$dir/vokplan.toml"
  echo "$dir"
}

# Runs a binary with the probe until its first shown window; prints the probe's line.
# probe_run <platform> <binary>
probe_run() {
  local platform="$1" binary="$2" dir display=""
  dir="$(new_folder)"
  [[ "$platform" == xcb ]] && display="$DISPLAY"
  (
    cd "$dir"
    export QT_QPA_PLATFORM="$platform" DISPLAY="$display" SHOWN_PROBE_EXIT=1 \
      LD_PRELOAD="$probe" SHOWN_PROBE_LAUNCH_US="${EPOCHREALTIME/./}"
    exec timeout 60 "$binary"
  ) 2>&1 | grep '^shown_probe ' || { echo "no window shown by $binary ($platform)" >&2; exit 1; }
}

# field <line> <name>: the value of name=value in a probe line.
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"; }

declare -A samples widgets shown
add_sample() { samples[$1]+="$2"$'\n'; }
median_of() { printf '%s' "${samples[$1]}" | median; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"

# The two programs' widgets by class, once each: the bare program must match the count.
class_line() {
  local dir
  dir="$(new_folder)"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen DISPLAY="" SHOWN_PROBE_EXIT=1 SHOWN_PROBE_CLASSES=1 \
    LD_PRELOAD="$probe" exec timeout 60 "$1") 2>&1 | sed -n 's/^shown_probe_classes //p'
}
# The first start also fills the fonts' caches.
bare_classes="$(class_line "$bare")"
for who in "${programs[@]}"; do
  program_classes="$(class_line "${binary_of[$who]}")"
  echo "$who's widgets: $program_classes"
  if [[ "$program_classes" == "$bare_classes" ]]; then
    echo "bare's widgets:    the same"
  else
    echo "bare's widgets:    $bare_classes (DIFFERENT)"
  fi
done

# Start-up and memory: the two programs in turn, so that the machine's load falls on both alike.
for platform in xcb offscreen; do
  for _ in $(seq "$runs"); do
    for who in "${programs[@]}" bare; do
      line="$(probe_run "$platform" "${binary_of[$who]}")"
      add_sample "ms_${platform}_$who" "$(field "$line" ms)"
      add_sample "mib_${platform}_$who" "$(awk '{ print $1 / 1024 }' <<<"$(field "$line" hwm_kib)")"
      widgets["$who"]="$(field "$line" widgets)"
      shown["$who"]="$(sed -n 's/.* window=//p' <<<"$line") $(field "$line" size)"
    done
  done
done

# Instructions: callgrind is repeatable, so two runs at a time share the two cores well.
callgrind_run() { # callgrind_run <binary> <folder>: prints the run's instruction count
  local binary="$1" dir="$2"
  (
    cd "$dir"
    QT_QPA_PLATFORM=offscreen DISPLAY="" SHOWN_PROBE_EXIT=1 LD_PRELOAD="$probe" \
      timeout 300 valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out" \
      "$binary" >/dev/null 2>&1 || true
  )
  sed -n 's/^summary: //p' "$dir/callgrind.out"
}
callgrind_pids=()
for who in "${programs[@]}" bare; do
  for _ in $(seq "$runs"); do
    dir="$(new_folder)"
    callgrind_run "${binary_of[$who]}" "$dir" >"$dir.ir_$who" &
    callgrind_pids+=("$!")
    if ((${#callgrind_pids[@]} == 2)); then
      wait "${callgrind_pids[@]}"
      callgrind_pids=()
    fi
  done
done
((${#callgrind_pids[@]} == 0)) || wait "${callgrind_pids[@]}"
for who in "${programs[@]}" bare; do
  for file in "$scratch"/run*.ir_$who; do
    [[ -s "$file" ]] || { echo "a callgrind run of $who gave no summary" >&2; exit 1; }
    add_sample "ir_$who" "$(awk '{ print $1 / 1e6 }' "$file")"
  done
done

# CPU over a timed call: every instance at once under the one server, each in its own folder;
# the program is started with its start-timing option, the bare window as it is.
cpu_ns() { # the time a process has run on a processor, user and system, in nanoseconds
  if [[ -r "/proc/$1/schedstat" ]]; then
    cut -d' ' -f1 "/proc/$1/schedstat"
  else
    sed 's/.*) //' "/proc/$1/stat" |
      awk -v tick="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($12 + $13) * 1e9 / tick }'
  fi
}
for who in "${programs[@]}" bare; do
  for i in $(seq "$runs"); do
    dir="$(new_folder)"
    if [[ "$who" == bare ]]; then
      launch "$who$i" "$dir" "$bare"
    else
      launch "$who$i" "$dir" "${binary_of[$who]}" start
    fi
  done
done
await_windows
sleep 2 # the start option is read just after the window is shown
measure_over "$cpu_seconds" cpu_ns
for key in "${!pid_of[@]}"; do
  add_sample "cpu_${key%%[0-9]*}" "$(core_share "${grown[$key]}" "${wall_us[$key]}")"
done
timed_title="$(xdotool getwindowname \
  "$(xdotool search --onlyvisible --pid "${pid_of[program1]}" | head -n 1)")"

for who in "${programs[@]}" bare; do
  echo "$who: ${widgets[$who]} widgets at the first shown window, shown: '${shown[$who]}'"
done
echo "timed call's caption after ${cpu_seconds} s: '$timed_title'"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $runs runs each"
echo
row() { # row <figure> <key> <unit format> <ratio goal> <program>
  local program_median bare_median
  program_median="$(median_of "${2}_$5")"
  bare_median="$(median_of "${2}_bare")"
  awk -v f="$1" -v p="$program_median" -v b="$bare_median" -v fmt="$3" -v goal="$4" 'BEGIN {
    ratio = (b > 0) ? p / b : 0
    result = (ratio <= goal) ? "pass" : "MISS"
    printf "| %-40s | " fmt " | " fmt " | %6.3f | <= %-7s | %-4s |\n", f, p, b, ratio, goal "x", result
  }'
}
for who in "${programs[@]}"; do
  ((${#programs[@]} == 1)) || echo "${binary_of[$who]}:"
  printf '| %-40s | %10s | %10s | %6s | %-10s | %-4s |\n' figure VokTimer bare ratio goal result
  printf '| %-40s | %10s | %10s | %6s | %-10s | %-4s |\n' --- --- --- --- --- ---
  row "start-up to shown, Xvfb (ms)" ms_xcb "%10.1f" 1.15 "$who"
  row "start-up to shown, offscreen (ms)" ms_offscreen "%10.1f" 1.15 "$who"
  row "peak resident memory, Xvfb (MiB)" mib_xcb "%10.1f" 1.15 "$who"
  row "peak resident memory, offscreen (MiB)" mib_offscreen "%10.1f" 1.15 "$who"
  row "instructions to shown, callgrind (M)" ir "%10.1f" 1.15 "$who"
  awk -v p="$(median_of "cpu_$who")" -v b="$(median_of cpu_bare)" 'BEGIN {
    ratio = (b > 0) ? sprintf("%6.2f", p / b) : "     -"
    printf "| %-40s | %10.3f | %10.3f | %s | %-10s | %-4s |\n", "CPU over a timed call, Xvfb (% of core)", p, b, ratio, "<= 0.2 %", (p <= 0.2) ? "pass" : "MISS"
  }'
  echo
done
