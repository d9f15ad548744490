# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after x_session.sh by the end-to-end tests that read the program through the
# accessibility bus (AT-SPI) of their private session bus: the bus started, Qt made to serve it,
# tree (accessible_tree.py on the program) and click_on, a real click in the middle of the
# control so named. The bus gives places in Qt's own pixels; with scale set (QT_SCALE_FACTOR),
# the screen has that many times as many.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py" "$1" VokTimer "${@:2}"; }
click_on() {
  local centre
  centre="$(tree centre "$1" "$2")" || fail "no $2 '$1'"
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove $(awk -v s="${scale:-1}" '{ print $1 * s, $2 * s }' <<<"$centre") click 1
}
