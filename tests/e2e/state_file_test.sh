#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program across a period's first day and across midnight (libfaketime sets its wall
# clock), with what it notes between runs in voktimer.state:
#   period: monthly periods over a log of December's calls. At 23:59:50 on 31/12/26 nothing is
#           offered; after midnight the next idle count (Reset) offers the new period; No is
#           noted in the state file, and the log's bytes and change time stay as they were;
#           neither the next count nor the next run asks again, and without the state file the
#           next run does.
#   pace:   the pace runs ahead of the allowance: a notice at the day's first run, none at a
#           later run that day, and one at that run's first idle count after midnight.
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
mode="$2"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"

source "$here/x_session.sh"
faketime_library="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)"
header=$'Voks  Day    Date         Start     Duration\r'

notice_pid=""
trap '[[ -n "$notice_pid" ]] && kill "$notice_pid" 2>/dev/null; cleanup' EXIT
# Starts the program with its wall clock at this moment, running on from there.
start_at() {
  launched_at=$EPOCHREALTIME
  FAKETIME="@$1" NO_FAKE_STAT=1 LD_PRELOAD="$faketime_library" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$program" &
  app_pid=$!
  find_main_window
}
click_reset() { click 288 172; }
# Fails if a box with this title comes up within a second and a half.
no_dialog() {
  sleep 1.5
  ! dialog_shown "$1" || fail "$2"
}
state_is() {
  [[ "$(cat voktimer.state 2>&1)" == "$(printf 'VokTimer state 1\r\n%s\r' "$1")" ]] ||
    fail "voktimer.state: $(cat -A voktimer.state 2>&1)"
}

cd "$work"
printf '[period]\nstarts = 2026-12-01\n' >vokplan.toml
case "$mode" in
period)
  printf '%s\n38     Mon   14/12/26   10:00:00   00:19:00\r\n' "$header" >voklog.txt
  touch -d '@1000000000' voklog.txt # as a backup tool may leave it
  cp -p voklog.txt log.before
  # Ten seconds before midnight: the start-up count comes before it even on a loaded machine.
  start_at "2026-12-31 23:59:50"
  no_dialog "Confirm" "an offer before the period ends"
  wait_since_launch 12.5 # well past midnight
  click_reset
  answer "Confirm" Escape
  cmp voklog.txt log.before || fail "No changed the log"
  [[ "$(stat -c %Y voklog.txt)" == 1000000000 ]] || fail "the log's change time was set"
  click_reset
  no_dialog "Confirm" "asked again at the next count"
  exit_program
  start_at "2027-01-01 00:00:30"
  no_dialog "Confirm" "asked again at the next run"
  exit_program
  state_is "newPeriodAnswered=2027-01-01"
  rm voktimer.state
  start_at "2027-01-01 00:00:40"
  dialog_named "Confirm" >/dev/null || fail "not offered without the state file"
  answer "Confirm" Escape
  # Noted once the box is gone, which under load can take the program a moment.
  wait_for "[[ -s voktimer.state ]]" "the answer was not noted"
  state_is "newPeriodAnswered=2027-01-01"
  exit_program
  ;;
pace)
  # 100 Voks on the 1st: at that pace the 600 run out on the 12th, and on the 18th seen on the 3rd.
  printf '%s\n100    Fri   01/01/27   10:00:00   00:50:00\r\n' "$header" >voklog.txt
  /usr/bin/python3 "$here/notice_service.py" "$work/notices" >"$work/notices.out" 2>&1 &
  notice_pid=$!
  wait_for "grep -q serving '$work/notices.out'" "the stand-in notification service did not start"
  told() { grep -c $'^notify\t.*\tVoks may run out early\t' "$work/notices" 2>/dev/null || true; }
  export work
  export -f told # for the conditions wait_for runs
  start_at "2027-01-02 10:00:00"
  wait_for "[[ \$(told) -eq 1 ]]" "no pace notice at the day's first run"
  exit_program
  start_at "2027-01-02 23:59:50"
  sleep 1.5
  [[ "$(told)" -eq 1 ]] || fail "told again at a later run the same day: $(cat "$work/notices")"
  wait_since_launch 12.5 # well past midnight
  click_reset
  wait_for "[[ \$(told) -eq 2 ]]" "no pace notice on the next day"
  grep -q $'\tAt this pace the allowance runs out on 18/01/27' "$work/notices" ||
    fail "notices: $(cat "$work/notices")"
  state_is "paceNoticeDay=2027-01-03"
  exit_program
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "state file test ($mode) passed"
