#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with Stop's box open: the status shows the call as stopped, with the same
# figures a while later and no wait for a next Vok; answered Yes, the call is in the log once
# and the status shows no call. Then a program killed between the append and the record's
# removal (strace sends SIGKILL at the removal): the next start neither offers nor logs the
# call again. Last, started with SIGHUP ignored, as nohup starts it, the program outlives a
# SIGHUP.
set -euo pipefail
program="$(realpath "$1")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

faketime_library="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)"
# Monday 10:00 as the program's wall clock: a Daytime call, whatever the real hour.
run_at_ten() {
  FAKETIME="@2026-12-14 10:00:00" NO_FAKE_STAT=1 LD_PRELOAD="$faketime_library" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}
status() { "$program" --status "$@"; }
entries() { grep -c '^[0-9]' voklog.txt || true; }

cd "$work"
printf 'Voks  Day    Date         Start     Duration\r\n' >voklog.txt
run_at_ten "$program" &
app_pid=$!
find_main_window
click 64 172
wait_for "[[ -f voklog.call ]]" "no record at Start"
sleep 2.2
click 176 172
dialog_named "Confirm" >/dev/null || fail "Stop offers no entry"
first="$(status)"
first_json="$(status --json)"
sleep 2.5 # the box stays open
[[ "$(status)" == "$first" ]] || fail "the stopped call's figures moved: '$first', then '$(status)'"
[[ "$first" =~ ^598\ Voks\ left\ \(9:58\),\ call\ 00:00:0[2-4]\ Daytime,\ stopped$ ]] ||
  fail "status while Stop's box is open: '$first'"
[[ "$first_json" == *'"voksUsed": 2, "voksLeftAfter": 598, "nextVokInSeconds": null, "stopped": true, "source": "hand"}}' ]] ||
  fail "JSON while Stop's box is open: $first_json"
answer_dialog "Confirm"
wait_for "! [[ -f voklog.call ]]" "record kept after Yes"
[[ "$(entries)" == 1 ]] || fail "one entry after Yes: $(cat -A voklog.txt)"
[[ "$(status)" == "598 Voks left (9:58)" ]] || fail "status after Yes: '$(status)'"
exit_program

# Killed after the append, before the record is removed.
run_at_ten strace -f -qq -o /dev/null -P voklog.call -e trace=unlink,unlinkat \
  -e inject=unlink,unlinkat:signal=KILL "$program" &
app_pid=$!
find_main_window
click 64 172
wait_for "[[ -f voklog.call ]]" "no record at the second Start"
sleep 1.2
click 176 172
answer_dialog "Confirm"
wait_for "! kill -0 $app_pid 2>/dev/null" "the program was not killed at the removal"
wait "$app_pid" || true
app_pid=""
[[ "$(entries)" == 2 ]] || fail "the second call is not logged: $(cat -A voklog.txt)"
grep -q $'\tstate=logging\t' voklog.call || fail "record left: $(cat -A voklog.call)"
[[ "$(status)" == "596 Voks left (9:56)" ]] || fail "status after the kill: '$(status)'"

# The next start knows the entry is logged: no offer, no second entry, the record gone.
run_at_ten "$program" &
app_pid=$!
find_main_window
wait_for "! [[ -f voklog.call ]]" "the logged call's record stays"
sleep 1
dialog_shown "Confirm" && fail "the logged call is offered again"
[[ "$(entries)" == 2 ]] || fail "logged twice: $(cat -A voklog.txt)"
exit_program

(trap '' HUP && exec "$program") &
app_pid=$!
find_main_window
kill -HUP "$app_pid"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "a SIGHUP ignored at start ended the program"
exit_program
echo "stopped call test passed"
