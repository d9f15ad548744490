#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the real program's windows as a screen reader does, through the accessibility bus
# (AT-SPI) of a private session bus, in a real X window (Xvfb): every edit box named after
# its caption, the value labels read as their value and described in words, the help window
# a dialog with a named memo, focus on Start at start-up (Space starts a call) and on the
# date each time the add unlogged call dialog opens.
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
tree_script="$(realpath "$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
# A desktop starts the accessibility bus before its programs, which only watch for it; Qt
# then bridges to it without waiting for a screen reader to be announced.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's own python, which has the GObject bindings.
tree() { /usr/bin/python3 "$tree_script" "$1" VokTimer "${@:2}"; }
# Reads the tree into $work/tree and checks that each line given is in it.
expect_in_tree() {
  local line
  tree dump >"$work/tree"
  for line in "$@"; do
    grep -Eqx -- "$line" "$work/tree" || fail "not read out: '$line'; the tree:"$'\n'"$(cat "$work/tree")"
  done
}

cd "$work"
start_program
answer "Warning"
find_main_window
xdotool windowfocus --sync "$main_window"

# While a call is timed the caption leads with the time left.
main='(.* : )?Vok Timer: '
expect_in_tree "${main}frame\|Vok Timer\|\|" \
  "${main}text\|Start Time\|\|" "${main}text\|Time Now\|\|" "${main}text\|Elapsed Time \(secs\)\|\|" \
  "${main}text\|Voks Left \(at start of call\)\|\|" "${main}text\|Voks Left Now\|\|" \
  "${main}label\|[0-9]{2}/[0-9]{2}/[0-9]{2}\|Date\|" "${main}label\|[A-Z][a-z]{2}\|Day of the week\|" \
  "${main}label\|10:00\|Voks left at start of call as hours and minutes\|" \
  "${main}push button\|Start\|\|focused"

# Space on the focused Start starts a call; the band and the units are read with their meaning.
xdotool key space
wait_for "xdotool getwindowname $main_window | grep -q ' : Vok Timer'" "Space did not start a call"
expect_in_tree "${main}label\|(Evening|Daytime)\|Rate band\|" "${main}label\|[0-9]+\|Voks Used\|" \
  "${main}label\|[0-9]+:[0-9]{2}\|Voks left now as hours and minutes\|" \
  "${main}push button\|Stop\|\|focused"
xdotool key space
answer "Confirm"

tree press Help "menu item"
window_named "VokTimer Help" >/dev/null || fail "no help window"
expect_in_tree "VokTimer Help: dialog\|VokTimer Help\|\|" "VokTimer Help: text\|Read-me\|\|.*"
tree press OK "push button"
wait_gone "VokTimer Help"

# The dialog opens on the date, also after an Escape from the start time; a click into the
# date then reports nothing.
dialog_line="Add Unlogged Call: text\|Date\|\|focused"
click 92 224
dialog="$(window_named "Add Unlogged Call")" || fail "no dialog"
xdotool windowfocus --sync "$dialog"
expect_in_tree "Add Unlogged Call: dialog\|Add Unlogged Call\|\|" "$dialog_line" \
  "Add Unlogged Call: text\|Duration \(Mins\)\|\|" "Add Unlogged Call: text\|Start Time\|\|" \
  "Add Unlogged Call: label\|[A-Z][a-z]{2}\|Day of the week\|"
xdotool key Tab type 5
xdotool key Tab Escape
wait_gone "Add Unlogged Call"
click 92 224
dialog="$(window_named "Add Unlogged Call")" || fail "no dialog the second time"
xdotool windowfocus --sync "$dialog"
expect_in_tree "$dialog_line"
xdotool mousemove --window "$dialog" 160 36 click 1
sleep 1
# The error report is captioned with the task-bar title, which after a call leads with the time.
! dialog_shown ".*Vok Timer" || fail "a click into the date reported an error"
xdotool key Escape
wait_gone "Add Unlogged Call"

exit_program
echo "accessibility test passed"
