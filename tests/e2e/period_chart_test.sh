#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Period window's chart in a real X session (Xvfb): opened by a click on its menu item and
# on its "This period" tab, the chart of a month with calls is drawn, its bars' colour present
# on the screen, which Xvfb keeps as a file. Controls are found through the accessibility bus
# (AT-SPI) of a private session bus.
set -euo pipefail
if [[ -z "${VOK_PRIVATE_BUS:-}" ]]; then
  exec env VOK_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
program="$(realpath "$1")"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"
tree_script="$here/accessible_tree.py"

screen_file=1
source "$here/x_session.sh"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { /usr/bin/python3 "$tree_script" "$1" VokTimer "${@:2}"; }
click_on() {
  local centre
  centre="$(tree centre "$1" "$2")" || fail "no $2 '$1'"
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove $centre click 1
}
# The bars' own colour, as the window sets it.
bar_pixels() { /usr/bin/python3 "$here/screen_pixels.py" "$work/Xvfb_screen0" 209fdf; }

cd "$work"
# The month so far, by today's date: calls on its first day and today.
first="$(date +%Y-%m-01)"
printf 'Voks  Day    Date         Start     Duration\r\n' >voklog.txt
printf '40     %s   %s   10:00:00   00:20:00\r\n' "$(date -d "$first" +%a)" "$(date -d "$first" +%d/%m/%y)" >>voklog.txt
printf '30     %s   %s   00:00:01   00:15:00\r\n' "$(date +%a)" "$(date +%d/%m/%y)" >>voklog.txt
printf '[period]\nstarts = %s\nlength = "1 month"\n' "$first" >vokplan.toml
start_program
find_main_window
[[ "$(bar_pixels)" == 0 ]] || fail "the bars' colour is on the screen before the chart"

click_on Period "menu item"
dialog_named "Period" >/dev/null || fail "no Period window"
click_on "This period" "page tab"
wait_for "(( \$(/usr/bin/python3 '$here/screen_pixels.py' '$work/Xvfb_screen0' 209fdf) > 20 ))" \
  "no bars drawn: $(bar_pixels) pixels of their colour"
! dialog_shown "Vok Timer" || fail "an error was reported"

click_on Close "push button"
wait_gone "Period"
exit_program
echo "period chart test passed"
