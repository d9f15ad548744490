#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program timing the phone stack's calls by itself, against the stand-in ModemManager
# (on a private bus taken for the system bus) and the stand-in GNOME Calls (on a private
# session bus), with [phone] watch = true in the plan. The program's clock is set by the test
# (libfaketime, from a file), so that each call is answered and ends at the moment it says;
# each case checks the log's exact bytes and the status:
#   answered      an outgoing call answered at 10:00:00 on a Monday, ended 65 s later: 4 Voks
#   incoming      an answered incoming call with incoming = false: nothing
#   unanswered    a refused call and a busy one: nothing
#   waiting       a waiting call during an active one: one timing, to the last call's end
#   gone          ModemManager killed during a call: the timing goes on, the user is told
#                 once; started again with no call, the timing ends; then Stop by hand while
#                 it is gone
#   during        the program started during a call: timed from that moment
#   kept          the program killed during a watched call: the next start offers it, then
#                 times the call going on from its own start
#   noask         ask = false: the entry is logged without asking
#   both          a cellular call seen through ModemManager and GNOME Calls: one entry; an
#                 internet call of GNOME Calls alone is timed too
#   hand          a call started by hand: a watched call answered meanwhile leaves it alone,
#                 and the user's Stop also ends a watched call's timing
#   behind        a call answered while the last call's entry is offered: timed from its
#                 answer once the entry is answered; one that also ends meanwhile is offered
#                 at once, from its answer to its end
#   nowatch       without watch = true: nothing looked at, nothing timed
#   window        the window times the call, read over the accessibility bus, and offers its
#                 entry
# No case lets the stand-ins' phone number into the log, the record, the status or a notice.
#   phone_calls_test.sh PROGRAM CASE
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
phone="$(cd "$here/../phone" && pwd)"
# Private buses of the test's own, and a runtime folder for the accessibility bus.
if [[ "${VOK_PHONE_BUSES:-}" != 1 ]]; then
  runtime="$(mktemp -d)"
  result=0
  VOK_PHONE_BUSES=1 XDG_RUNTIME_DIR="$runtime" bash "$phone/phone_buses.sh" bash "$0" "$@" ||
    result=$?
  rm -rf "$runtime"
  exit "$result"
fi
program="$(realpath "$1")"
case_name="$2"

source "$here/x_session.sh"
source "$phone/scripted_calls.sh"
# The stand-ins go before the session's cleanup waits for every child.
notice_pid=""
trap 'kill "${stand_in_pid[@]}" $notice_pid 2>/dev/null || true; cleanup' EXIT

header=$'Voks  Day    Date         Start     Duration\r\n'

run_program() {
  "${under_clock[@]}" "$program" "$@" 2>>"$work/program.err" &
  app_pid=$!
  find_main_window
}
status() { "${under_clock[@]}" "$program" --status "$@"; }

start_notices() {
  /usr/bin/python3 "$here/notice_service.py" "$work/notices" >"$work/notices.out" 2>&1 &
  notice_pid=$!
  wait_for "grep -q serving '$work/notices.out'" "the stand-in notification service did not start"
}
notices() { grep -c '^notify' "$work/notices" 2>/dev/null || true; }

# expect_log WHERE [ENTRY...]: the log holds the header and these entries, each ending in CR LF.
expect_log() {
  local where="$1" expected="$header"
  shift
  for line in "$@"; do expected+="$line"$'\r\n'; done
  cmp -s voklog.txt <(printf '%s' "$expected") || fail "$where: the log is $(cat -A voklog.txt)"
}
expect_status() {
  local line
  line="$(status)"
  [[ "$line" == "$1" ]] || fail "$2: status '$line', not '$1'"
}
expect_json() {
  local json
  json="$(status --json)"
  [[ "$json" == "$1" ]] || fail "$2: JSON $json, not $1"
}
# The record of a call timed from the phone stack, started at START.
expect_record() {
  grep -Pq "^VokTimer call 2\t2026-12-14T$1\tMon\t14/12/26\t$1\tDaytime\t\d+\t\d+\tstate=running\tsource=$2\r\$" voklog.call ||
    fail "$3: the record is $(cat -A voklog.call 2>/dev/null || echo none)"
}
wait_record() { wait_for "[[ -f voklog.call ]]" "$1: the answered call is not timed"; }
wait_no_record() { wait_for "! [[ -f voklog.call ]]" "$1: the call is still timed"; }
# Nothing happens for a while: no record, no box.
nothing_timed() {
  sleep 1.5
  [[ ! -f voklog.call ]] || fail "$1: timed: $(cat -A voklog.call)"
  dialog_shown Confirm && fail "$1: an entry is offered"
  return 0
}
# The entry Stop offers, answered Yes.
answer_offer() {
  dialog_named Confirm >/dev/null || fail "$1: the call's end offers no entry"
  [[ -z "${2:-}" ]] || expect_status "$2" "$1, while the entry is offered"
  answer_dialog Confirm
  wait_no_record "$1"
}
# An outgoing call of the modem answered at TIME; waits until the program has seen it.
answered_at() {
  local call
  call="$(tell modem add out dialing)"
  call="${call#call }"
  set_clock "2026-12-14 $1"
  tell modem state "$call" active >/dev/null
  sleep 1 # its answer seen, which shows nothing while an entry is offered
  echo "$call"
}
# The stand-in ModemManager serves, and the program has read its calls.
watch_modem() {
  stand_in modem modem_manager.py
  run_program
  wait_looked_at modem ListCalls
}
# An outgoing call answered at 10:00:00 and ended at 10:01:05 is timed, offered and logged
# alone: the watcher is seen to work after what came before.
logged_call() {
  local call
  call="$(modem_call out)"
  wait_record "$1"
  end_modem_call "$call" 10:01:05
  answer_offer "$1"
  expect_log "$1" "$four"
}
# The modem's call CALL ends MS milliseconds after the start of the timing the record holds,
# which the program chose: under libfaketime the boot clock reads as the wall clock, in
# milliseconds since 1970.
end_started_call() {
  set_clock "$(date -d "@$(awk -v ms="$(cut -f 7 voklog.call)" -v after="$2" 'BEGIN { printf "%.3f", (ms + after) / 1000 }')" '+%F %T.%3N')"
  tell modem state "$1" terminated >/dev/null
  tell modem delete "$1" >/dev/null
}
# The number appears nowhere the program writes.
no_number() {
  local file
  for file in voklog.txt voklog.call "$work/notices" "$work/program.err"; do
    [[ -f "$file" ]] || continue
    ! grep -q "$number" "$file" || fail "the phone number is in $file"
  done
  ! status --json | grep -q "$number" || fail "the phone number is in the status"
}

cd "$work"
printf '%s' "$header" >voklog.txt
printf '[phone]\nwatch = true\n' >vokplan.toml
set_clock "2026-12-14 09:59:00"
four="$(entry 4 10:00:00 00:01:05)"

case "$case_name" in
answered)
  watch_modem
  call="$(modem_call out)"
  wait_record "answered"
  expect_record 10:00:00 modem "answered"
  set_clock "2026-12-14 10:00:30"
  [[ "$(status)" =~ ^598\ Voks\ left\ \(9:58\),\ call\ 00:00:[0-9]{2}\ Daytime,\ next\ Vok\ in\ 0:[0-9]{2}$ ]] ||
    fail "status during the call: $(status)"
  [[ "$(status --json)" == *'"stopped": false, "source": "modem"}}' ]] || fail "JSON during the call: $(status --json)"
  end_modem_call "$call" 10:01:05
  dialog_named Confirm >/dev/null || fail "the call's end offers no entry"
  expect_status "596 Voks left (9:56), call 00:01:05 Daytime, stopped" "while the entry is offered"
  expect_json '{"voksLeft": 600, "hoursMinutes": "10:00", "allowance": 600, "call": {"start": "2026-12-14T10:00:00", "elapsedSeconds": 65, "band": "Daytime", "voksUsed": 4, "voksLeftAfter": 596, "nextVokInSeconds": null, "stopped": true, "source": "modem"}}' \
    "while the entry is offered"
  answer_dialog Confirm
  wait_no_record "answered"
  expect_log "answered" "$four"
  expect_status "596 Voks left (9:56)" "after the call"
  ;;
incoming)
  printf '[phone]\nwatch = true\nincoming = false\n' >vokplan.toml
  watch_modem
  call="$(modem_call in)"
  nothing_timed "incoming, not counted"
  end_modem_call "$call" 10:01:05
  nothing_timed "incoming, ended"
  expect_log "incoming"
  expect_status "600 Voks left (10:00)" "incoming"
  # An outgoing call is timed all the same.
  logged_call "outgoing after incoming"
  ;;
unanswered)
  watch_modem
  # Refused: ringing, then ended.
  call="$(tell modem add in ringing-in)"
  call="${call#call }"
  tell modem state "$call" terminated >/dev/null
  tell modem delete "$call" >/dev/null
  nothing_timed "refused"
  # Busy: dialled, ringing out, then ended; deleted with no state of its end.
  call="$(tell modem add out dialing)"
  call="${call#call }"
  tell modem state "$call" ringing-out >/dev/null
  tell modem delete "$call" >/dev/null
  nothing_timed "busy"
  expect_log "unanswered"
  expect_status "600 Voks left (10:00)" "unanswered"
  logged_call "answered after the unanswered"
  ;;
waiting)
  watch_modem
  first="$(modem_call out)"
  wait_record "waiting"
  record="$(cat voklog.call)"
  second="$(tell modem add in waiting)"
  second="${second#call }"
  tell modem state "$first" held >/dev/null
  tell modem state "$second" active >/dev/null
  set_clock "2026-12-14 10:00:40"
  tell modem state "$first" terminated >/dev/null
  tell modem delete "$first" >/dev/null
  sleep 1
  [[ -f voklog.call ]] || fail "the timing ended with the first call"
  dialog_shown Confirm && fail "an entry offered at the first call's end"
  [[ "$(head -c 60 voklog.call)" == "$(head -c 60 <<<"$record")" ]] || fail "a second timing: $(cat -A voklog.call)"
  end_modem_call "$second" 10:01:05
  answer_offer "waiting"
  expect_log "waiting" "$four"
  expect_status "596 Voks left (9:56)" "waiting"
  ;;
gone)
  start_notices
  watch_modem
  call="$(modem_call out)"
  wait_record "gone"
  crash modem
  wait_for "[[ \$(grep -c '^notify' '$work/notices' 2>/dev/null) -ge 1 ]]" "the user is not told that ModemManager went"
  sleep 2.5 # a tick or more
  [[ -f voklog.call ]] || fail "the timing ended with the service"
  dialog_shown Confirm && fail "an entry offered when the service went"
  [[ "$(notices)" == 1 ]] || fail "told more than once: $(cat "$work/notices")"
  # Back with no call: the timing ends as Stop does.
  stand_in_held modem modem_manager.py --first-call 1
  set_clock "2026-12-14 10:01:05.5"
  serve modem
  answer_offer "gone, back" "596 Voks left (9:56), call 00:01:05 Daytime, stopped"
  expect_log "gone, back" "$four"
  # Gone again during the next call: Stop by hand ends it.
  set_clock "2026-12-14 10:10:00"
  tell modem add out dialing >/dev/null
  tell modem state 1 active >/dev/null
  wait_record "gone, the second call"
  crash modem
  wait_for "[[ \$(grep -c '^notify' '$work/notices' 2>/dev/null) -ge 2 ]]" "the user is not told at the second call"
  set_clock "2026-12-14 10:10:30.5"
  click 176 172
  answer_offer "gone, stopped by hand"
  expect_log "gone, stopped by hand" "$four" "$(entry 2 10:10:00 00:00:30)"
  stand_in modem modem_manager.py --first-call 2
  wait_looked_at modem ListCalls 3
  nothing_timed "gone, back after Stop"
  expect_status "594 Voks left (9:54)" "gone"
  ;;
during)
  stand_in modem modem_manager.py --call out:active
  set_clock "2026-12-14 10:00:00"
  run_program
  wait_record "during"
  start="$(cut -f 5 voklog.call)"
  expect_record "$start" modem "during"
  [[ "$start" == 10:00:0[0-9] ]] || fail "the call is not timed from the program's start: $start"
  end_started_call 0 65500
  answer_offer "during"
  expect_log "during" "$(entry 4 "$start" 00:01:05)"
  ;;
kept)
  watch_modem
  call="$(modem_call out)"
  wait_record "kept"
  expect_record 10:00:00 modem "kept"
  # Killed once the record holds the call's fourth Vok; started again while the call goes on.
  set_clock "2026-12-14 10:01:05.5"
  wait_for "[[ \$(cut -f 8 voklog.call) -ge 65000 ]]" "the record is not refreshed"
  kill -KILL "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  elapsed_ms="$(cut -f 8 voklog.call)"
  seconds=$((elapsed_ms / 1000))
  set_clock "2026-12-14 10:02:00"
  run_program
  # The kept call is offered first, with the figures its record kept; then the call going on
  # is timed from this moment, as at any start during a call.
  dialog_named Confirm >/dev/null || fail "kept: the call is not offered"
  grep -q $'\tstate=stopped\tsource=modem\r$' voklog.call || fail "kept: the record offered: $(cat -A voklog.call)"
  answer_dialog Confirm
  kept="$(entry 4 10:00:00 "$(printf '00:01:%02d' $((seconds - 60)))")"
  wait_for "grep -q '^4 ' voklog.txt" "kept: the offered call is not logged"
  wait_record "kept, the call going on"
  start="$(cut -f 5 voklog.call)"
  [[ "$start" == 10:02:0[0-9] ]] || fail "kept: the call going on is not timed from the start: $(cat -A voklog.call)"
  end_started_call "$call" 30500
  answer_offer "kept, the call going on"
  expect_log "kept" "$kept" "$(entry 2 "$start" 00:00:30)"
  ;;
noask)
  printf '[phone]\nwatch = true\nask = false\n' >vokplan.toml
  watch_modem
  call="$(modem_call out)"
  wait_record "no ask"
  end_modem_call "$call" 10:01:05
  wait_no_record "no ask"
  dialog_shown Confirm && fail "the entry was asked for"
  expect_log "no ask" "$four"
  expect_status "596 Voks left (9:56)" "no ask"
  ;;
both)
  stand_in modem modem_manager.py
  stand_in calls gnome_calls.py
  run_program
  wait_looked_at modem ListCalls
  wait_looked_at calls GetManagedObjects
  # One cellular call, as both publish it.
  cellular="$(tell modem add out dialing)"
  cellular="${cellular#call }"
  copy="$(tell calls add out dialing tel)"
  copy="${copy#call }"
  set_clock "2026-12-14 10:00:00"
  tell calls state "$copy" active >/dev/null
  tell modem state "$cellular" active >/dev/null
  wait_record "both"
  expect_record 10:00:00 modem "both"
  set_clock "2026-12-14 10:01:05.5"
  tell calls state "$copy" disconnected >/dev/null
  tell modem state "$cellular" terminated >/dev/null
  tell calls delete "$copy" >/dev/null
  tell modem delete "$cellular" >/dev/null
  answer_offer "both"
  nothing_timed "both, offered once"
  expect_log "both" "$four"
  # An internet call, GNOME Calls' alone.
  sip="$(tell calls add out dialing sip)"
  sip="${sip#call }"
  set_clock "2026-12-14 10:10:00"
  tell calls state "$sip" active >/dev/null
  wait_record "SIP"
  expect_record 10:10:00 calls "SIP"
  [[ "$(status --json)" == *'"source": "calls"}}' ]] || fail "JSON of the SIP call: $(status --json)"
  set_clock "2026-12-14 10:10:30.5"
  tell calls state "$sip" disconnected >/dev/null
  answer_offer "SIP"
  expect_log "both, then SIP" "$four" "$(entry 2 10:10:00 00:00:30)"
  ;;
hand)
  watch_modem
  set_clock "2026-12-14 09:59:30"
  click 64 172 # Start
  wait_record "hand"
  grep -q $'\tsource=' voklog.call && fail "a hand call's record names a source: $(cat -A voklog.call)"
  call="$(modem_call out)"
  sleep 1
  [[ "$(cut -f 5 voklog.call)" == 09:59:30 ]] || fail "the hand call was replaced: $(cat -A voklog.call)"
  end_modem_call "$call" 10:00:10
  sleep 1
  [[ -f voklog.call ]] || fail "the watched call's end stopped the hand call"
  dialog_shown Confirm && fail "the watched call's end offered the hand call"
  set_clock "2026-12-14 10:00:30.5"
  click 176 172 # Stop
  answer_offer "hand"
  expect_log "hand" "$(entry 2 09:59:30 00:01:00)"
  # The user's Stop ends a watched call's timing; the call goes on, not timed again.
  set_clock "2026-12-14 10:10:00"
  tell modem add out dialing >/dev/null
  tell modem state 1 active >/dev/null
  wait_record "watched"
  expect_record 10:10:00 modem "watched"
  set_clock "2026-12-14 10:10:30.5"
  click 176 172
  answer_offer "watched, stopped by hand"
  tell modem state 1 held >/dev/null
  tell modem state 1 active >/dev/null
  nothing_timed "the call going on after Stop"
  tell modem state 1 terminated >/dev/null
  nothing_timed "the call's end after Stop"
  expect_log "hand" "$(entry 2 09:59:30 00:01:00)" "$(entry 2 10:10:00 00:00:30)"
  ;;
behind)
  watch_modem
  # Answered at 10:01:30 while the first call's entry is offered, which is answered at 10:02:00.
  first="$(modem_call out)"
  wait_record "behind"
  end_modem_call "$first" 10:01:05
  dialog_named Confirm >/dev/null || fail "behind: the first call's end offers no entry"
  second="$(answered_at 10:01:30)"
  set_clock "2026-12-14 10:02:00"
  answer_dialog Confirm
  # The first call's record goes as the second's comes.
  wait_for "grep -q \$'\\t10:01:30\\t' voklog.call 2>/dev/null" "behind: the second call is not timed"
  expect_record 10:01:30 modem "behind, the second call"
  end_modem_call "$second" 10:02:35
  answer_offer "behind, the second call"
  expect_log "behind" "$four" "$(entry 4 10:01:30 00:01:05)"
  # Answered at 10:11:00 and ended at 10:12:05 while the entry of the call before is offered:
  # offered at once when that entry is answered, at 10:13:00.
  third="$(answered_at 10:10:00)"
  wait_record "behind, the third call"
  end_modem_call "$third" 10:10:30
  box="$(dialog_named Confirm)" || fail "behind: the third call's end offers no entry"
  fourth="$(answered_at 10:11:00)"
  end_modem_call "$fourth" 10:12:05
  sleep 1 # its end seen
  set_clock "2026-12-14 10:13:00"
  xdotool windowfocus --sync "$box" key Return
  wait_for "! xdotool search --onlyvisible --name '^Confirm\$' | grep -qx '$box'" \
    "behind: the third call's entry stays offered"
  answer_offer "behind, the fourth call"
  expect_log "behind" "$four" "$(entry 4 10:01:30 00:01:05)" "$(entry 2 10:10:00 00:00:30)" \
    "$(entry 4 10:11:00 00:01:05)"
  expect_status "586 Voks left (9:46)" "behind"
  ;;
nowatch)
  rm vokplan.toml
  stand_in modem modem_manager.py
  stand_in calls gnome_calls.py
  run_program
  sleep 2
  call="$(modem_call out)"
  tell calls add out active sip >/dev/null
  nothing_timed "without watch"
  end_modem_call "$call" 10:01:05
  nothing_timed "without watch, ended"
  ! grep -q '^method' "$work/modem.err" "$work/calls.err" ||
    fail "the services were looked at: $(cat "$work/modem.err" "$work/calls.err")"
  expect_log "without watch"
  expect_status "600 Voks left (10:00)" "without watch"
  ;;
window)
  source "$here/accessibility_bus.sh"
  watch_modem
  call="$(modem_call out)"
  wait_record "window"
  wait_field "Start Time" "10:00:00" "the call's start"
  set_clock "2026-12-14 10:00:30"
  wait_field "Elapsed Time (secs)" "00:00:3[0-9]" "the call timed"
  wait_field "Voks Left Now" "598" "the Voks left now"
  [[ "$(xdotool getwindowname "$main_window")" == " 9:58 : Vok Timer" ]] ||
    fail "caption during the call: '$(xdotool getwindowname "$main_window")'"
  end_modem_call "$call" 10:01:05
  box="$(dialog_named Confirm)" || fail "the window offers no entry"
  # The box's text is read out whole, a line at a time: the entry is its last.
  dump="$(tree dump)"
  grep -Fxq "$four||" <<<"$dump" || fail "the offer does not show the entry: $(grep -A4 '^Confirm: label' <<<"$dump" | cat -A)"
  answer_dialog Confirm
  wait_no_record "window"
  expect_log "window" "$four"
  ;;
*) fail "no case $case_name" ;;
esac
no_number
exit_program
echo "phone calls test $case_name passed"
