#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's panel icon and desktop notices, on a private session bus, against a
# stand-in panel host (panel_host.py) and a stand-in notification service (notice_service.py):
#   menu:  the icon registers with its title, icon and menu; its tooltip is `--status` of the
#          moment; Start from the menu starts a call, Exit from it refuses while timing, Stop
#          from it offers the entry and Yes logs it.
#   group: a host that sends its clicks together (EventGroup) starts a call with Start, and is
#          told which of the entries it named the menu does not have.
#   low:   the units fall below the threshold: the attention icon and status (NeedsAttention)
#          and one notice, none at the next ticks; Hush from the menu closes it and the item is
#          Active again.
#   credit: a credit logged by hand lifts the units above the threshold: the next count
#          withdraws the low-units notice.
#   late:  the panel starts a second after the program and still gets the icon; idle, the
#          program sends the panel nothing.
#   later: the panel starts ten seconds after the program, past the first wait, and still gets
#          the icon, and again after it restarts.
#   gone:  the panel is killed while the window is hidden to the icon: the window comes back,
#          not minimised; the panel started again gets the icon again.
#   unthemed: the icons are not installed (a build tree): no theme name, the pixmaps alone.
#   none:  no panel and no notification service: the program runs as before and prints nothing.
#   off:   --no-tray: no icon beside a panel, and the start options keep their places; and
#          tray = false in the plan.
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
mode="$2"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"

source "$here/x_session.sh"
# The shipped icons, found by their theme names as when installed.
export XDG_DATA_DIRS="$here/../../data:/usr/share"
# Debian's own python, which has the GObject bindings.
host() { /usr/bin/python3 "$here/panel_host.py" "$@"; }
export here
export -f host # for the conditions wait_for runs
header=$'Voks  Day    Date         Start     Duration\r'
id=io.github.voktimer.VokTimer

helpers=()
stop_helpers() { for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap 'stop_helpers; cleanup' EXIT
start_host() {
  # The python process itself, so that it can be killed as a crashing panel would be.
  /usr/bin/python3 "$here/panel_host.py" serve >"$work/host.log" 2>&1 &
  host_pid=$!
  helpers+=("$host_pid")
  wait_for "grep -q serving '$work/host.log'" "the stand-in panel did not start"
}
stop_host() {
  kill -"${1:-TERM}" "$host_pid"
  wait "$host_pid" 2>/dev/null || true
  wait_for "! host items >/dev/null 2>&1" "the stand-in panel is still on the bus"
}
start_notices() {
  /usr/bin/python3 "$here/notice_service.py" "$work/notices" >"$work/notices.out" 2>&1 &
  helpers+=("$!")
  wait_for "grep -q serving '$work/notices.out'" "the stand-in notification service did not start"
}
wait_registered() { wait_for "[[ -n \"\$(host items 2>/dev/null)\" ]]" "the icon did not register"; }
# Waits until the item's property reads exactly so.
wait_prop() {
  wait_for "[[ \"\$(host prop $1 2>/dev/null)\" == '$2' ]]" "$1 is '$(host prop "$1" 2>&1)', not '$2'"
}
# Whether the menu holds this line (label, enabled, visible).
menu_has() {
  local menu
  menu="$(host menu)"
  grep -qxF -- "$1" <<<"$menu" || fail "no '$1' in the menu:"$'\n'"$menu"
}
notices() { grep -c '^notify' "$work/notices" 2>/dev/null || true; }
# The status line with the running call's seconds masked: a tick is two seconds apart.
masked() { sed -E 's/call [0-9]{2}:[0-9]{2}:[0-9]{2}/call T/; s/next Vok in [0-9]+:[0-9]{2}/next Vok in N/'; }
program_out() { "$program" "$@" >"$work/out" 2>"$work/err" & app_pid=$!; }

cd "$work"
case "$mode" in
menu)
  printf '%s\n38     Mon   14/12/26   10:00:00   00:01:00\r\n' "$header" >voklog.txt
  start_host
  start_notices
  program_out
  find_main_window
  wait_registered
  [[ "$(host prop Title)" == "Vok Timer" ]] || fail "title '$(host prop Title)'"
  wait_prop IconName "$id"
  [[ -n "$(host prop IconPixmap)" ]] || fail "no pixmap beside the icon's name"
  [[ "$(host prop Status)" == Active ]] || fail "status '$(host prop Status)'"
  [[ "$(host prop ToolTip)" == "$("$program" --status)" ]] ||
    fail "tooltip '$(host prop ToolTip)', status '$("$program" --status)'"
  [[ "$(host prop ToolTip)" == "562 Voks left (9:22)" ]] || fail "tooltip '$(host prop ToolTip)'"
  expected_menu=$'562 Voks left (9:22)\tdisabled\tvisible\nStart\tenabled\tvisible\nStop\tdisabled\tvisible\nHush\tdisabled\thidden\nHide Vok Timer\tenabled\tvisible\nExit\tenabled\tvisible'
  [[ "$(host menu)" == "$expected_menu" ]] || fail "menu:"$'\n'"$(host menu)"

  host click Start
  wait_for "[[ -f voklog.call ]]" "Start from the menu started no call"
  wait_prop IconName "$id-timing"
  # Past the first second, which charges the first minute; the tooltip follows every tick.
  wait_for "host prop ToolTip | grep -q ', call 00:00:0[2-9]'" "no call in the tooltip"
  tooltip="$(host prop ToolTip)"
  status="$("$program" --status)"
  [[ "$(masked <<<"$tooltip")" == "$(masked <<<"$status")" ]] ||
    fail "tooltip '$tooltip', status '$status'"
  menu_has $'Start\tdisabled\tvisible'
  menu_has $'Stop\tenabled\tvisible'
  # A panel that draws the menu from what it is told, without reading it again, is right too.
  grep -qE '^menu-update [0-9]+ Start disabled visible$' "$work/host.log" ||
    fail "the panel was not told that Start is disabled: $(grep menu-update "$work/host.log")"
  grep -qE '^menu-update [0-9]+ Stop enabled visible$' "$work/host.log" ||
    fail "the panel was not told that Stop is enabled: $(grep menu-update "$work/host.log")"

  host click Exit
  answer_dialog "Information"
  kill -0 "$app_pid" || fail "Exit ended the program while timing"

  host click Stop
  box="$(dialog_named "Confirm")" || fail "Stop from the menu offers no entry"
  xdotool windowfocus --sync "$box" key Return
  wait_for "[[ \$(wc -l <voklog.txt) -eq 3 ]]" "Yes logged no entry"
  tail -n 1 voklog.txt | grep -Eq $'^[0-9]+ +[A-Z][a-z]{2}   [0-9/]{8}   [0-9:]{8}   00:00:[0-9]{2}\r$' ||
    fail "entry $(tail -n 1 voklog.txt | cat -A)"
  wait_prop IconName "$id"
  [[ "$(host prop ToolTip)" == "$("$program" --status)" ]] || fail "tooltip after Stop"
  [[ ! -s "$work/notices" ]] || fail "notices: $(cat "$work/notices")"

  host click Exit
  wait_for "! kill -0 $app_pid 2>/dev/null" "Exit from the menu did not end the program"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
  ;;
group)
  printf '%s\n' "$header" >voklog.txt
  start_host
  program_out
  find_main_window
  wait_registered
  unknown="$(host click-group Start 99)"
  [[ "$unknown" == 99 ]] || fail "unknown entries: '$unknown'"
  wait_for "[[ -f voklog.call ]]" "Start clicked in a group started no call"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  ;;
low)
  printf '%s\n590    Mon   14/12/26   10:00:00   00:01:00\r\n' "$header" >voklog.txt
  start_host
  start_notices
  program_out
  find_main_window
  wait_registered
  wait_prop IconName "$id"
  [[ "$(notices)" -eq 0 ]] || fail "a notice with ten left"
  host click Start
  wait_prop IconName "$id-attention"
  wait_prop Status NeedsAttention
  [[ "$(host prop AttentionIconName)" == "$id-attention" ]] ||
    fail "attention icon '$(host prop AttentionIconName)'"
  wait_for "[[ \$(grep -c '^notify' notices 2>/dev/null) -ge 1 ]]" "no notice below the threshold"
  notice="$(grep '^notify' notices)"
  [[ "$notice" =~ ^notify$'\t'0$'\t'([0-9]+)$'\t'"Vok Timer"$'\t'"$id"$'\t'"Few Voks left"$'\t'[89]" Voks left (0:0"[89]")"$ ]] ||
    fail "notice: $notice"
  notice_id="${BASH_REMATCH[1]}"
  sleep 4.5 # two more ticks
  [[ "$(notices)" -eq 1 ]] || fail "notices at the next ticks: $(cat notices)"
  menu_has $'Hush\tenabled\tvisible'
  host click Hush
  wait_for "grep -qP '^close\t$notice_id\$' notices" "Hush did not close the notice"
  wait_prop IconName "$id-timing"
  wait_prop Status Active
  [[ "$(notices)" -eq 1 ]] || fail "notices after Hush: $(cat notices)"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  ;;
credit)
  printf '%s\n595    Mon   14/12/26   10:00:00   00:01:00\r\n' "$header" >voklog.txt
  start_notices
  program_out
  find_main_window
  wait_for "grep -q \$'^notify\t.*\tFew Voks left\t5 Voks left' notices" "no notice with five left"
  notice_id="$(grep '^notify' notices | cut -f 3)"
  printf -- '-20 refund\r\n' >>voklog.txt
  click 288 172 # Reset: the next count
  wait_for "grep -qP '^close\t$notice_id\$' notices" "the notice outlived the low units"
  [[ "$(notices)" -eq 1 ]] || fail "notices: $(cat notices)"
  exit_program
  ;;
late)
  printf '%s\n' "$header" >voklog.txt
  program_out
  find_main_window
  sleep 1
  start_host
  wait_registered
  wait_prop IconName "$id"
  wait_prop ToolTip "600 Voks left (10:00)"
  # Idle, nothing changes, so nothing is sent: not at the next ticks of the clock either.
  told="$(grep -c '^signal\|^menu-update' "$work/host.log" || true)"
  sleep 4.5
  [[ "$(grep -c '^signal\|^menu-update' "$work/host.log" || true)" -eq "$told" ]] ||
    fail "sent while idle: $(tail -n 5 "$work/host.log")"
  exit_program
  ;;
later)
  printf '%s\n' "$header" >voklog.txt
  program_out
  find_main_window
  sleep 10
  start_host
  wait_registered
  wait_prop IconName "$id"
  wait_prop ToolTip "600 Voks left (10:00)"
  stop_host
  start_host
  wait_registered
  wait_prop ToolTip "600 Voks left (10:00)"
  exit_program
  ;;
gone)
  printf '%s\n' "$header" >voklog.txt
  start_host
  program_out
  find_main_window
  wait_registered
  host click "Hide Vok Timer"
  wait_main_window_hidden
  stop_host KILL
  wait_main_window_in_sight
  start_host
  wait_registered
  wait_prop ToolTip "600 Voks left (10:00)"
  menu_has $'Hide Vok Timer\tenabled\tvisible'
  window_in_sight || fail "the window went when the panel came back"
  exit_program
  ;;
unthemed)
  printf '%s\n' "$header" >voklog.txt
  start_host
  XDG_DATA_DIRS=/usr/share program_out
  find_main_window
  wait_registered
  wait_prop IconPixmap "22x22 48x48"
  [[ -z "$(host prop IconName)" ]] || fail "icon name '$(host prop IconName)' without the icons"
  [[ -z "$(host prop AttentionIconName)" ]] ||
    fail "attention icon name '$(host prop AttentionIconName)' without the icons"
  host click Start
  wait_for "[[ -f voklog.call ]]" "Start from the menu started no call"
  wait_for "grep -q '^signal NewIcon' '$work/host.log'" "the timing icon was not sent"
  [[ -z "$(host prop IconName)" ]] || fail "timing icon name '$(host prop IconName)'"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  ;;
none)
  printf '%s\n' "$header" >voklog.txt
  program_out
  find_main_window
  # A timed call and its entry, through the window's own buttons.
  click 64 172
  wait_for "[[ -f voklog.call ]]" "no call"
  sleep 1.2
  click 176 172
  answer "Confirm"
  [[ $(wc -l <voklog.txt) -eq 2 ]] || fail "one entry after the timed call"
  sleep 5.5 # past the wait for a panel
  exit_program
  [[ ! -s "$work/out" && ! -s "$work/err" ]] ||
    fail "printed: $(cat "$work/out" "$work/err")"
  ;;
off)
  printf '%s\n' "$header" >voklog.txt
  start_host
  program_out --no-tray start
  wait_for "[[ -f voklog.call ]]" "'start' after --no-tray started no call"
  window_named " 10:00 : Vok Timer" >/dev/null || fail "no window timing the call"
  sleep 6 # past the wait for a panel
  [[ -z "$(host items)" ]] || fail "an icon with --no-tray: $(host items)"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  rm -f voklog.call
  # The plan's key does the same.
  printf 'tray = false\n' >vokplan.toml
  program_out
  find_main_window
  sleep 6
  [[ -z "$(host items)" ]] || fail "an icon with tray = false: $(host items)"
  exit_program
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "panel test ($mode) passed"
