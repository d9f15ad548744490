#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `voktimer --export` on a log of 1,000,000 entries beside the same CSV made with awk
# (bench/export_awk.awk), as whole processes in one hyperfine run (median of RUNS runs each,
# after a warm-up), output to a file, and the CPU time of one run each. Checks first that both
# make the same bytes. Peak
# resident memory (GNU time's %M) on the large log and on one of 10,000 entries shows that the
# export's memory does not grow with the log.
# Usage: bench/export_bench.sh [build-dir]    (RUNS=5 may be set; default build/default)
set -euo pipefail
export LC_ALL=C

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$source_dir/build/default}")"
runs="${RUNS:-5}"
command -v hyperfine >/dev/null || { echo "missing hyperfine (scripts/install-deps.sh --test)" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
voktimer="$prefix/bin/voktimer"

# A log of timed entries, every tenth entered by hand (every hundredth without a day), and
# every thousandth a credit.
make_log() { # make_log <folder> <entries>
  mkdir -p "$1"
  python3 - "$2" >"$1/voklog.txt" <<'PY'
import sys
out = sys.stdout
days = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
out.write("Voks  Day    Date         Start     Duration\r\n")
for i in range(int(sys.argv[1])):
    units = 1 + i * 7 % 120
    date = "%02d/%02d/26" % (1 + i % 28, 1 + i // 28 % 12)
    if i % 1000 == 999:
        out.write("-%d refund\r\n" % units)
    elif i % 10 == 9:
        day = "" if i % 100 == 99 else days[i % 7]
        out.write("%-3s   %s   %s   %02d:%02d%s%d\r\n" % (units, day, date, i % 24, i * 13 % 60, " " * 10, 1 + i % 90))
    else:
        out.write("%-3s   %s   %s   %02d:%02d:%02d   %02d:%02d:%02d\r\n" % (
            units, days[i % 7], date, i % 24, i * 13 % 60, i * 7 % 60, units // 60, units % 60, i * 11 % 60))
PY
}
make_log "$scratch/large" 1000000
make_log "$scratch/small" 10000
cd "$scratch/large"
export VOKTIMER_DIR="$scratch/large"

"$voktimer" --export >"$scratch/program.csv"
awk -f "$source_dir/bench/export_awk.awk" voklog.txt >"$scratch/awk.csv"
cmp "$scratch/program.csv" "$scratch/awk.csv" || { echo "the two CSVs differ" >&2; exit 1; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "log: $(stat -c %s voklog.txt) bytes, $(wc -l <voklog.txt) lines; CSV: $(stat -c %s "$scratch/program.csv") bytes; awk is $(readlink -f "$(command -v awk)")"
hyperfine -N --style none --warmup 1 --runs "$runs" --export-csv "$scratch/times.csv" \
  --output "$scratch/out.csv" \
  "$voktimer --export" "awk -f $source_dir/bench/export_awk.awk voklog.txt" >/dev/null
# hyperfine's --output takes a file for all runs: each run rewrites it from the start.
python3 - "$scratch/times.csv" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
for row in rows:
    print("%-60s median %7.1f ms  (min %7.1f, max %7.1f)" % (
        row["command"].split("/")[-1], float(row["median"]) * 1000, float(row["min"]) * 1000,
        float(row["max"]) * 1000))
print("awk takes %.1f times as long" % (float(rows[1]["median"]) / float(rows[0]["median"])))
PY
# CPU time (user and system) of one more run each, steadier than wall time on a busy machine.
for command in "$voktimer --export" "awk -f $source_dir/bench/export_awk.awk voklog.txt"; do
  read -r user system < <(/usr/bin/time -f '%U %S' $command 2>&1 >/dev/null)
  echo "CPU time, ${command##*/}: $(python3 -c "print('%.2f s' % ($user + $system))")"
done
for size in small large; do
  rss="$(VOKTIMER_DIR="$scratch/$size" /usr/bin/time -f %M "$voktimer" --export 2>&1 >/dev/null)"
  echo "peak resident memory, $size log ($(wc -l <"$scratch/$size/voklog.txt") lines): $rss KiB"
done
