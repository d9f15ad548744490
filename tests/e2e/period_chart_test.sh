#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Period window's chart in a real X session (Xvfb): opened by a click on its menu item and
# on its "This period" tab, the chart of a month with calls is drawn, its bars' colour present
# on the screen, which Xvfb keeps as a file, and its words read out. Qt Charts is loaded with the
# chart module at that opening, not at start-up. Controls are found through the accessibility
# bus (AT-SPI) of a private session bus.
#   period_chart_test.sh PROGRAM           as the program runs
#   period_chart_test.sh PROGRAM scale2    on a screen of twice the pixels (QT_SCALE_FACTOR=2)
#   period_chart_test.sh PROGRAM alone     a copy of the program without the module beside it:
#                                          the figures, and in the chart's place why it is not
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
mode="${2:-}"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"
tree_script="$here/accessible_tree.py"

scale=1
screen_file=1
if [[ "$mode" == scale2 ]]; then
  scale=2
  export QT_SCALE_FACTOR=2
  screen_size=2048x1536
fi
source "$here/x_session.sh"
if [[ "$mode" == alone ]]; then
  mkdir "$work/alone"
  cp "$program" "$work/alone/VokTimer"
  program="$work/alone/VokTimer"
fi
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { /usr/bin/python3 "$tree_script" "$1" VokTimer "${@:2}"; }
click_on() {
  local centre
  centre="$(tree centre "$1" "$2")" || fail "no $2 '$1'"
  # The accessibility bus gives places in Qt's own pixels, the screen has the scaled ones.
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove $(awk -v s="$scale" '{ print $1 * s, $2 * s }' <<<"$centre") click 1
}
# The bars' own colour, as the window sets it.
bar_pixels() { /usr/bin/python3 "$here/screen_pixels.py" "$work/Xvfb_screen0" 209fdf; }
charts_loaded() { grep -q 'libQt6Charts\.so' "/proc/$app_pid/maps"; }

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
! charts_loaded || fail "Qt Charts is loaded at start-up"

click_on Period "menu item"
dialog_named "Period" >/dev/null || fail "no Period window"
click_on "This period" "page tab"
# What the accessibility bus holds of the program, once a line of it has the text.
period_tree_with() {
  local dump
  for _ in $(seq 100); do
    dump="$(tree dump)"
    grep -F "$1" <<<"$dump" >/dev/null && { echo "$dump"; return 0; }
    sleep 0.2
  done
  fail "no '$1' read out: $dump"
}
if [[ "$mode" == alone ]]; then
  dump="$(period_tree_with 'Used 70 Voks, left 530 Voks of 600 Voks')"
  grep -F "label|The chart cannot be shown: $work/alone/libvoktimer-charts.so: cannot open shared object file: No such file or directory|Voks a day from " <<<"$dump" >/dev/null ||
    fail "the chart's place does not say why there is no chart: $dump"
  [[ "$(bar_pixels)" == 0 ]] || fail "bars drawn without the module"
  ! charts_loaded || fail "Qt Charts is loaded without the module"
else
  # A few bars of a short month; four times as many pixels at twice the scale.
  least=$((20 * scale * scale))
  wait_for "(( \$(/usr/bin/python3 '$here/screen_pixels.py' '$work/Xvfb_screen0' 209fdf) > $least ))" \
    "no bars drawn: $(bar_pixels) pixels of their colour"
  charts_loaded || fail "Qt Charts is not loaded with the chart"
  period_tree_with "chart|Chart of the period|Voks a day from $(date -d "$first" +%d/%m/%y) to " >/dev/null
fi
! dialog_shown "Vok Timer" || fail "an error was reported"

click_on Close "push button"
wait_gone "Period"
if [[ "$scale" == 1 ]]; then
  exit_program
else
  tree press Exit "push button"
  wait_for "! kill -0 $app_pid 2>/dev/null" "program still running after Exit"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
fi
echo "period chart test passed${mode:+ ($mode)}"
