#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two real programs in one folder: the first has its call log window open with an edit while
# the second times a call and logs it. The first's save does not erase that call: a Warning
# says the log changed and writes nothing; Return (Cancel) goes back to the edit; No opens the
# log again, with the other program's call; an edit of that saves without a warning.
set -euo pipefail
program="$(realpath "$1")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

header=$'Voks  Day    Date         Start     Duration\r\n'
first_entry=$'5     Mon   14/12/26   10:00:00   00:02:30\r\n'
entries() { grep -c '^[0-9]' voklog.txt || true; }
# Types an edit at the end of the call log window's text (keys go to the window under the
# pointer: there is no window manager).
type_at_end() {
  xdotool mousemove --window "$log_window" 250 100 click 1
  xdotool key ctrl+End
  xdotool type -- "-5 refund"
}
save() { xdotool mousemove --window "$log_window" 320 244 click 1; }

cd "$work"
printf '%s%s' "$header" "$first_entry" >voklog.txt

start_program
first_pid=$app_pid
find_main_window "$first_pid"
first_window=$main_window
click 260 224
log_window="$(dialog_named "Call Log")" || fail "no call log window"
type_at_end

# The second program, moved clear of the first's windows, logs a timed call.
"$program" &
second_pid=$!
find_main_window "$second_pid"
second_window=$main_window
xdotool windowmove --sync "$second_window" 600 380
click 64 172
wait_for "xdotool getwindowname $second_window | grep -q ' : Vok Timer'" "the second program's call"
sleep 1.2
click 176 172
answer "Confirm"
wait_for "[[ \$(grep -c '^[0-9]' voklog.txt) == 2 ]]" "the second program's call is not logged"
cp voklog.txt "$work/logged"

save
dialog_named "Warning" >/dev/null || fail "no warning about the changed log"
cmp -s voklog.txt "$work/logged" || fail "the save wrote over the changed log: $(cat -A voklog.txt)"
answer "Warning"
sleep 0.5
dialog_shown "Call Log" || fail "Cancel closed the call log window"
cmp -s voklog.txt "$work/logged" || fail "Cancel wrote the log"

# Saved again, the same warning; No opens the log again as it is now.
save
answer "Warning" n
sleep 0.5
dialog_shown "Call Log" || fail "No closed the call log window"
cmp -s voklog.txt "$work/logged" || fail "No wrote the log"
type_at_end
save
wait_gone "Call Log"
dialog_shown "Warning" && fail "a warning after opening the log again"
{ cat "$work/logged" && printf -- '-5 refund'; } | cmp -s - voklog.txt ||
  fail "the saved log: $(cat -A voklog.txt)"
[[ "$(entries)" == 2 ]] || fail "the other program's call is gone: $(cat -A voklog.txt)"

main_window=$first_window
app_pid=$first_pid
exit_program
main_window=$second_window
app_pid=$second_pid
exit_program
echo "changed log test passed"
