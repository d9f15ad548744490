#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program against real desktop services from Debian, on a private session bus and an
# Xvfb display:
#   lxqt:     lxqt-panel's status notifier, a StatusNotifierItem host, with the icons installed:
#             the item is registered and drawn in the panel; Start and Stop through the menu
#             the panel itself opens on a right click; the window hidden from that menu comes
#             back, not minimised, when the panel is killed, and the icon comes back when the
#             panel is started again.
#   unthemed: the same panel without the icons installed (a build tree): the panel draws the
#             item's pixmaps, as it finds no icon by name.
#   dunst:    the dunst notification daemon: the next day's pace notice replaces the day
#             before's rather than stacking under it.
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
mode="$2"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"

screen_file=1
source "$here/x_session.sh"
# The services keep their settings in a home of their own.
export HOME="$work/home"
mkdir "$HOME"
# The shipped icons, found by their theme names as when installed.
export XDG_DATA_DIRS="$here/../../data:/usr/share"
[[ "$mode" == unthemed ]] && export XDG_DATA_DIRS=/usr/share
header=$'Voks  Day    Date         Start     Duration\r'

helpers=()
stop_helpers() { for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap 'stop_helpers; cleanup' EXIT
# The registered items, as the watcher lists them to any panel.
items() { /usr/bin/python3 "$here/panel_host.py" items 2>/dev/null; }

# lxqt-panel with its status notifier alone, along the foot of the screen. On Xvfb it draws
# all black unless its theme is found in /usr/share.
printf 'panels=panel1\n\n[panel1]\nplugins=statusnotifier\nposition=Bottom\ndesktop=0\n\n[statusnotifier]\ntype=statusnotifier\n' \
  >"$work/panel.conf"
start_panel() {
  XDG_CONFIG_DIRS=/etc/xdg:/usr/share lxqt-panel --config "$work/panel.conf" >>"$work/panel.log" 2>&1 &
  panel_pid=$!
  helpers+=("$panel_pid")
  wait_for "items >/dev/null" "lxqt-panel did not start its watcher"
}
# The icon's colour (its ring, and the drawn disc's) on the screen: "count x y" of its pixels.
icon_pixels() { /usr/bin/python3 "$here/screen_pixels.py" "$work/Xvfb_screen0" 2b4c7e where; }
# Waits until the panel draws the icon, and takes its place.
wait_icon_drawn() {
  local count panel_top
  panel_top=$(($(xdotool getdisplaygeometry | cut -d' ' -f2) - 40))
  wait_for "items | grep -q '^org.kde.StatusNotifierItem-$app_pid-'" \
    "the icon did not register with lxqt-panel: $(items)"
  for _ in $(seq 100); do
    read -r count icon_x icon_y < <(icon_pixels)
    ((count >= 5 && icon_y > panel_top)) && return 0
    sleep 0.2
  done
  fail "lxqt-panel draws no icon: $(icon_pixels); items: $(items)"
}
# Chooses an entry of the menu the panel opens on a right click on the icon: the enabled
# entries are gone through from the top, as with the keyboard.
choose_from_panel_menu() {
  xdotool mousemove "$icon_x" "$icon_y" click 3
  wait_for "(( \$(panel_windows) == 2 ))" "lxqt-panel opened no menu on the icon"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for "(( \$(panel_windows) == 1 ))" "lxqt-panel's menu stays open"
}
# The panel's windows shown: the panel, and its menu while it is open.
panel_windows() { xdotool search --onlyvisible --class '^lxqt-panel$' 2>/dev/null | wc -l; }

# dunst, with notices that stay until closed.
start_dunst() {
  printf '[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n[urgency_critical]\ntimeout = 0\n' \
    >"$work/dunstrc"
  dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
  helpers+=("$!")
  # Asked before it owns its name, the bus would start another dunst of its own.
  wait_for "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'boolean true'" \
    "dunst did not start"
}
displayed() { dunstctl count displayed; }
# For the conditions wait_for runs.
export here work
export -f items icon_pixels displayed panel_windows
reset_click() { click 288 172; }

cd "$work"
case "$mode" in
lxqt)
  printf '%s\n' "$header" >voklog.txt
  start_panel
  start_program
  find_main_window
  wait_icon_drawn
  choose_from_panel_menu 1 # Start
  wait_for "[[ -f voklog.call ]]" "Start from lxqt-panel's menu started no call"
  sleep 1.2
  choose_from_panel_menu 1 # Stop, the first entry enabled while a call is timed
  answer_dialog "Confirm"
  wait_for "[[ \$(wc -l <voklog.txt) -eq 2 ]]" "Stop from lxqt-panel's menu logged no entry"
  [[ ! -f voklog.call ]] || fail "the call is still timed after Stop"

  choose_from_panel_menu 2 # Hide Vok Timer, after Start
  wait_main_window_hidden
  kill -KILL "$panel_pid"
  wait_main_window_in_sight
  wait_for "(( \$(icon_pixels | cut -d' ' -f1) == 0 ))" "an icon is drawn without a panel"
  start_panel
  wait_icon_drawn
  window_in_sight || fail "the window went when the panel came back"
  exit_program
  ;;
unthemed)
  printf '%s\n' "$header" >voklog.txt
  start_panel
  start_program
  find_main_window
  wait_icon_drawn
  exit_program
  ;;
dunst)
  # 100 Voks on the 1st: on the 2nd that pace runs out on the 12th, on the 3rd on the 18th.
  printf '[period]\nstarts = 2026-12-01\n' >vokplan.toml
  printf '%s\n100    Fri   01/01/27   10:00:00   00:50:00\r\n' "$header" >voklog.txt
  start_dunst
  dbus-monitor --session "interface='org.freedesktop.Notifications',member='Notify'" >notify.log 2>&1 &
  helpers+=("$!")
  sent() { grep -c 'member=Notify' "$work/notify.log" || true; }
  export -f sent
  # Ten seconds before midnight: the start-up count comes before it even on a loaded machine.
  FAKETIME="@2027-01-02 23:59:50" NO_FAKE_STAT=1 LD_PRELOAD="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)" \
    start_program
  find_main_window
  wait_for "(( \$(displayed) == 1 ))" "no pace notice"
  wait_since_launch 12.5 # well past midnight: the next day's notice, at the next count
  reset_click
  wait_for "(( \$(sent) == 2 ))" "no pace notice on the next day"
  sleep 0.5
  (($(displayed) == 1)) || fail "$(displayed) notices shown"
  dunstctl close
  wait_for "dunstctl history | grep -q 'runs out on 18/01/27'" \
    "the notice shown is not the next day's: $(dunstctl history)"
  exit_program
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "real hosts test ($mode) passed"
