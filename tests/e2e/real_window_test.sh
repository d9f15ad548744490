#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X window (Xvfb) with xdotool: start-up without a log, a
# timed call, a call entered by hand and a log reset, checking the files each leaves.
set -euo pipefail
program="$(realpath "$1")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

cd "$work"
start_program

answer "Warning"
[[ "$(cat voklog.txt)" == $'Voks  Day    Date         Start     Duration\r' ]] || fail "new log"
find_main_window

# A timed call: Start, a tick, Stop, Yes.
click 64 172
wait_for "xdotool getwindowname $main_window | grep -q ' : Vok Timer'" "caption during call"
sleep 1.2
click 176 172
answer "Confirm"
entry_pattern=$'^[0-9]+ +[A-Z][a-z]{2}   [0-9]{2}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}:[0-9]{2}   00:00:0[0-9]\r$'
[[ $(wc -l <voklog.txt) -eq 2 ]] || fail "one entry after the timed call"
tail -n 1 voklog.txt | grep -Eq "$entry_pattern" || fail "timed entry layout: $(tail -n 1 voklog.txt)"

# A call entered by hand: date as shown, 5 minutes, start worked back from now, OK, Yes. A line
# break and a second line pasted after the start time must not reach the log.
click 92 224
dialog="$(window_named "Add Unlogged Call")" || fail "no dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Tab type 5
xdotool key Tab End
printf '\r\n999 x' | xclip -selection clipboard -i
xdotool key ctrl+v Tab space
answer "Confirm"
wait_gone "Add Unlogged Call"
[[ $(wc -l <voklog.txt) -eq 3 ]] || fail "one entry after the manual call"
tail -n 1 voklog.txt | grep -Eq $'^(5 |10) +[A-Z][a-z]{2}   [0-9]{2}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}          5\r$' ||
  fail "manual entry layout: $(tail -n 1 voklog.txt)"

# The call log window: Escape after an edit neither closes it nor writes; leaving it with
# "Exit - Ignore changes" writes nothing either.
cp voklog.txt "$work/log.before"
click 260 224
log_window="$(dialog_named "Call Log")" || fail "no call log window"
xdotool mousemove --window "$log_window" 250 100 click 1
xdotool type -- "-30 refund"
xdotool key Escape
sleep 0.5
dialog_shown "Call Log" || fail "Escape closed the call log window"
cmp -s voklog.txt "$work/log.before" || fail "Escape changed the log"
xdotool mousemove --window "$log_window" 160 244 click 1
wait_gone "Call Log"
cmp -s voklog.txt "$work/log.before" || fail "ignoring the changes changed the log"

# A log reset: Yes, then the warning that there was no old log.
used=$(tail -n 2 voklog.txt | awk '{ sum += $1 } END { print sum }')
before="$(cat voklog.txt)"
click 92 272
answer "Confirm"
answer "Warning"
wait_for "[[ -f voklog.old ]]" "old log"
[[ "$(cat voklog.old)" == "$before"$'\n\r\n'"Voks Used = $used"$'\r' ]] || fail "old log: $(cat -A voklog.old)"
[[ "$(cat voklog.txt)" == $'Voks  Day    Date         Start     Duration\r' ]] || fail "fresh log"

# Exit ends the program.
exit_program
echo "real window test passed"
