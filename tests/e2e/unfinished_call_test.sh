#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ends the real program mid-call the way the system can and finds the call offered, once, at the
# next start:
#   KILL: SIGKILL after the first minute; the record holds the elapsed time of its last refresh.
#   HUP:  SIGHUP after the first minute; the record is refreshed with the elapsed time then.
#   TERM: SIGTERM while Stop asks whether to log the entry; the box's closing is no answer, and
#         the record keeps Stop's reading.
# The call is timed ten times fast (libfaketime), so a minute takes six seconds.
set -euo pipefail
program="$(realpath "$1")"
mode="$2"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

faketime_library="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)"
header=$'Voks  Day    Date         Start     Duration\r'
# The elapsed milliseconds field of the record.
recorded_ms() { awk -F'\t' '{ print $8 + 0 }' voklog.call; }

cd "$work"
printf 'Voks  Day    Date         Start     Duration\r\n' >voklog.txt
# A sanitizer build refuses a preloaded library ahead of its runtime unless told it may.
FAKETIME="@2026-12-14 10:00:00 x10" NO_FAKE_STAT=1 LD_PRELOAD="$faketime_library" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$program" &
app_pid=$!
find_main_window
click 64 172
wait_for "[[ -f voklog.call ]]" "no record at Start"
wait_for "[[ \$(awk -F'\t' '{ print \$8 + 0 }' voklog.call) -ge 61000 ]]" "no refresh at the second minute"
minute_ms="$(recorded_ms)"

case "$mode" in
KILL)
  kill -KILL "$app_pid"
  expected_status=137
  ;;
HUP)
  sleep 0.5
  kill -HUP "$app_pid"
  expected_status=129
  ;;
TERM)
  click 176 172
  dialog_named "Confirm" >/dev/null || fail "Stop offers no entry"
  stopped="$(cat voklog.call)"
  sleep 1 # ten seconds of the call's clock pass with the box open
  kill -TERM "$app_pid"
  expected_status=143
  ;;
*) fail "unknown mode $mode" ;;
esac
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq $expected_status ]] || fail "ended with status $status, not $expected_status"

[[ "$(cat voklog.txt)" == "$header" ]] || fail "logged before the answer: $(cat -A voklog.txt)"
# Stopped while Stop's box is open, else still running.
state=running
[[ $mode == TERM ]] && state=stopped
grep -Pq "^VokTimer call 2\t2026-12-14T10:0\d:\d\d\tMon\t14/12/26\t10:0\d:\d\d\tDaytime\t\d+\t\d+\tstate=$state\r\$" voklog.call ||
  fail "record: $(cat -A voklog.call)"
elapsed_ms="$(recorded_ms)"
case "$mode" in
KILL) [[ $elapsed_ms -eq $minute_ms ]] || fail "record refreshed after the minute: $elapsed_ms" ;;
HUP) [[ $elapsed_ms -gt $minute_ms ]] || fail "record not refreshed at SIGHUP: $elapsed_ms" ;;
TERM) [[ "$(cat voklog.call)" == "$stopped" ]] || fail "record left Stop's reading: $(cat -A voklog.call)" ;;
esac

# The entry Stop would have written with the recorded elapsed time, in the Daytime band.
seconds=$((elapsed_ms / 1000))
minutes=$((elapsed_ms / 60000 + (elapsed_ms % 60000 >= 1000 ? 1 : 0)))
duration="$(printf '%02d:%02d:%02d' $((seconds / 3600)) $((seconds / 60 % 60)) $((seconds % 60)))"
entry_pattern="^$((2 * minutes)) +Mon   14/12/26   10:0[0-9]:[0-9]{2}   $duration"$'\r$'

# The next start offers the call; TERM's is answered No, the others Yes.
start_program
if [[ $mode == TERM ]]; then
  box="$(dialog_named "Confirm")" || fail "the call is not offered"
  xdotool windowfocus --sync "$box" key Escape
  wait_for "! [[ -f voklog.call ]]" "record kept after No"
  [[ "$(cat voklog.txt)" == "$header" ]] || fail "logged after No: $(cat -A voklog.txt)"
else
  answer_dialog "Confirm"
  wait_for "! [[ -f voklog.call ]]" "record kept after Yes"
  [[ $(wc -l <voklog.txt) -eq 2 ]] || fail "one entry after Yes: $(cat -A voklog.txt)"
  tail -n 1 voklog.txt | grep -Eq "$entry_pattern" ||
    fail "entry $(tail -n 1 voklog.txt | cat -A), expected $entry_pattern"
fi
# The lock file goes just after the record, which under load can be a moment later.
wait_for "! [[ -e voklog.call.lock ]]" "lock file left"
find_main_window
exit_program

# Offered once only.
start_program
find_main_window
sleep 1
dialog_shown "Confirm" && fail "the call is offered twice"
exit_program
echo "unfinished call test ($mode) passed"
