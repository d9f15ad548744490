#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Period window in a real X session (Xvfb): opened by a click on its menu item, a plan typed
# and pasted into its editor is refused while invalid and saved once valid, by a click on Save;
# the main window counts by the new plan at once. Controls are found, and their texts read,
# through the accessibility bus (AT-SPI) of a private session bus.
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
tree_script="$(realpath "$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { /usr/bin/python3 "$tree_script" "$1" VokTimer "${@:2}"; }
# A real click in the middle of the control so named.
click_on() {
  local centre
  centre="$(tree centre "$1" "$2")" || fail "no $2 '$1'"
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove $centre click 1
}
units_left() { tree value "Voks Left (at start of call)" text; }
wait_units_left() {
  wait_for "[[ \"\$(/usr/bin/python3 '$tree_script' value VokTimer 'Voks Left (at start of call)' text)\" == '$1' ]]" \
    "the units left are '$(units_left)', not '$1'"
}

cd "$work"
printf 'Voks  Day    Date         Start     Duration\r\n30     Mon   14/12/26   10:00:00   00:01:00\r\n' >voklog.txt
start_program
find_main_window
wait_units_left 570

# The menu item opens the window, on This period; its Plan tab, last, has the built-in plan in
# words and the template to edit.
click_on Period "menu item"
period="$(dialog_named "Period")" || fail "no Period window"
click_on Plan "page tab"
tree dump >"$work/tree"
grep -Eq '^Period: label\|600 Voks a period\. .*\|Plan in effect\|$' "$work/tree" ||
  fail "no plan in words; the tree:"$'\n'"$(cat "$work/tree")"
[[ ! -e vokplan.toml ]] || fail "opening the window wrote a plan"

# An invalid plan, typed over the template: the error report names its line and column, and
# nothing is written.
xdotool windowfocus --sync "$period"
click_on "Plan file (vokplan.toml)" text
xdotool key ctrl+a type "allowance = 0"
click_on Save "push button"
report="$(dialog_named "Vok Timer")" || fail "no error report for an invalid plan"
xdotool windowfocus --sync "$report" key Return
[[ ! -e vokplan.toml ]] || fail "an invalid plan was written"
[[ "$(units_left)" == 570 ]] || fail "an invalid plan changed the units left"

# Mended: the first line typed again, the second pasted; Save writes it and the main window
# counts by it at once, with no call and no other click.
click_on "Plan file (vokplan.toml)" text
xdotool key ctrl+a type "allowance = 1000"
xdotool key Return
printf 'warn_below = 50\n' | xclip -selection clipboard -i
xdotool key ctrl+v
click_on Save "push button"
wait_for "[[ -f vokplan.toml ]]" "no plan saved"
cmp -s vokplan.toml <(printf 'allowance = 1000\nwarn_below = 50\n') ||
  fail "the plan saved: $(cat -A vokplan.toml)"
wait_units_left 970
tree dump >"$work/tree"
grep -Eq '^Period: label\|1000 Voks a period\. .*Warning below 50 left\.\|Plan in effect\|$' "$work/tree" ||
  fail "the words are not the new plan's; the tree:"$'\n'"$(cat "$work/tree")"
! dialog_shown "Vok Timer" || fail "an error was reported"

# The evening time beside the units changes with them; the window closes by its button.
grep -Eq '^Vok Timer: label\|16:10\|Voks left at start of call as hours and minutes\|$' "$work/tree" ||
  fail "the main window's time left is not 16:10; the tree:"$'\n'"$(cat "$work/tree")"
click_on Close "push button"
wait_gone "Period"

exit_program
echo "period window test passed"
