#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a native Wayland client of a real compositor (sway, headless), each mode
# a run of its own:
#   window   start-up without a log (the warning box), the main window drawn on the screen, a
#            timed call logged through Start, Stop and Yes, a call entered by hand (typed with
#            wtype), and Exit;
#   period   the Period window opens from the menu with its three tabs and is drawn over the
#            main window;
#   panel    beside a panel host, the icon registers and `min` takes the window to it, though
#            the compositor never minimises; the icon's menu shows it again;
#   nopanel  without a panel, `min` asks the compositor to minimise (sway refuses: the window
#            stays) and the program runs on;
#   phone    with [phone] watch = true, the stand-in ModemManager's outgoing call answered at
#            10:00:00 on a Monday and ended 65 s later, under a clock the test sets: the window
#            times it, offers its entry, answered Yes with a key, and the log holds its exact
#            line (4 Voks).
set -euo pipefail
# Never the desktop's own session bus: a bus of this test's own, gone when it ends.
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
mode="$2"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"
# The stand-in ModemManager's private bus, taken for the system bus, beside the session's own.
if [[ $mode == phone && "${VOK_PHONE_BUSES:-}" != 1 ]]; then
  VOK_PHONE_BUSES=1 exec bash "$here/../phone/phone_buses.sh" --system bash "$0" "$@"
fi

source "$here/wayland_session.sh"
header=$'Voks  Day    Date         Start     Duration\r'
entries() { grep -c '^[0-9]' voklog.txt || true; }
host() { /usr/bin/python3 "$here/panel_host.py" "$@"; }
export here
export -f host
helpers=()
trap 'for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done; cleanup' EXIT

cd "$work"
screenshot "$work/empty.ppm"
case "$mode" in
window)
  start_program
  answer "Warning" OK
  [[ "$(cat voklog.txt)" == "$header" ]] || fail "new log: $(cat -A voklog.txt)"
  wait_for main_window_shown "no main window"
  sleep 0.5 # drawn after it is mapped
  screenshot "$work/main.ppm"
  share="$(changed_share "$work/empty.ppm" "$work/main.ppm")"
  python3 -c "import sys; sys.exit(not $share > 0.1)" || fail "the window is not drawn: $share"

  tree press Start "push button"
  wait_for "[[ -f voklog.call ]]" "Start started no call"
  wait_for "tree windows | grep ' : Vok Timer' >/dev/null" "no title during the call"
  sleep 1.2
  tree press Stop "push button"
  answer "Confirm" Yes
  [[ "$(entries)" -eq 1 ]] || fail "one entry after the timed call: $(cat -A voklog.txt)"
  tail -n 1 voklog.txt | grep -Eq $'^[0-9]+ +[A-Z][a-z]{2}   [0-9]{2}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}:[0-9]{2}   00:00:0[0-9]\r$' ||
    fail "timed entry: $(tail -n 1 voklog.txt | cat -A)"

  # The dialog opens on the date: Tab, five minutes typed as keys, Tab; then OK and Yes.
  tree press "Add Unlogged Call" "push button"
  wait_shown "Add Unlogged Call"
  sleep 0.3
  date_before="$(tree value Date text)"
  focus_window "Add Unlogged Call"
  # A virtual keyboard is the seat's first: the window is given it before the keys come.
  wtype -s 300 -k Tab 5 -k Tab
  wait_for "[[ \"\$(tree value 'Duration (Mins)' text)\" == 5 ]]" \
    "typed into the duration: '$(tree value 'Duration (Mins)' text)'"
  [[ "$(tree value Date text)" == "$date_before" ]] || fail "the date changed: $(tree value Date text)"
  tree press OK "push button"
  answer "Confirm" Yes
  wait_not_shown "Add Unlogged Call"
  [[ "$(entries)" -eq 2 ]] || fail "no entry for the call entered by hand: $(cat -A voklog.txt)"
  tail -n 1 voklog.txt | grep -Eq $' +5\r$' || fail "entered call: $(tail -n 1 voklog.txt | cat -A)"

  exit_program
  ;;
period)
  printf '%s\n' "$header" >voklog.txt
  start_program
  wait_for main_window_shown "no main window"
  sleep 0.5
  screenshot "$work/main.ppm"
  tree press Period "menu item"
  wait_for "tree windows | grep '|dialog|shown' >/dev/null" "no Period window"
  tree dump >"$work/tree"
  for tab in "Plan" "This period" "Past periods"; do
    grep -Eq ": page tab\|$tab\|" "$work/tree" || fail "no tab '$tab': $(grep -i tab "$work/tree")"
  done
  sleep 0.5
  screenshot "$work/period.ppm"
  share="$(changed_share "$work/main.ppm" "$work/period.ppm")"
  python3 -c "import sys; sys.exit(not $share > 0.05)" || fail "the Period window is not drawn: $share"
  main_window_shown || fail "the main window went behind the Period window"
  ;;
panel)
  printf '%s\n' "$header" >voklog.txt
  host serve >"$work/host.log" 2>&1 &
  helpers+=("$!")
  wait_for "grep -q serving '$work/host.log'" "the stand-in panel did not start"
  WAYLAND_DEBUG=1 start_program no min
  wait_for "[[ -n \"\$(host items 2>/dev/null)\" ]]" "the icon did not register"
  [[ "$(host prop Title)" == "Vok Timer" ]] || fail "title '$(host prop Title)'"
  wait_for "! main_window_shown" "min left the window shown beside the icon"
  grep -q 'set_minimized' "$work/program.err" || fail "min did not ask to minimise first"
  host click "Show Vok Timer"
  wait_for main_window_shown "the icon's menu did not show the window"
  ;;
nopanel)
  printf '%s\n' "$header" >voklog.txt
  WAYLAND_DEBUG=1 start_program no min
  wait_for "grep -q 'set_minimized' '$work/program.err'" "min did not ask to minimise"
  sleep 5.5 # past the wait for a panel
  main_window_shown || fail "the window is gone without a panel to reach it from"
  kill -0 "$app_pid" || fail "the program ended"
  ;;
phone)
  source "$here/../phone/scripted_calls.sh"
  printf '%s\n' "$header" >voklog.txt
  printf '[phone]\nwatch = true\n' >vokplan.toml
  set_clock "2026-12-14 09:59:00"
  stand_in modem modem_manager.py
  helpers+=("${stand_in_pid[modem]}")
  program_env=("${under_clock[@]}")
  start_program
  wait_for main_window_shown "no main window"
  wait_looked_at modem ListCalls
  call="$(modem_call out)"
  wait_for "[[ -f voklog.call ]]" "the answered call is not timed"
  wait_field "Start Time" "10:00:00" "the call's start"
  set_clock "2026-12-14 10:00:30"
  wait_field "Elapsed Time (secs)" "00:00:3[0-9]" "the call timed"
  wait_field "Voks Left Now" "598" "the Voks left now"
  window_shown " 9:58 : Vok Timer" || fail "caption during the call: $(tree windows | tr '\n' ';')"
  end_modem_call "$call" 10:01:05
  wait_shown Confirm
  logged="$(entry 4 10:00:00 00:01:05)"
  # The box's text is read out whole, a line at a time: the entry is its last.
  dump="$(tree dump)"
  grep -Fxq "$logged||" <<<"$dump" || fail "the offer does not show the entry: $(grep -A4 '^Confirm: label' <<<"$dump")"
  focus_window Confirm
  wtype -s 300 -k Return # Yes, the box's default
  wait_not_shown Confirm
  wait_for "! [[ -f voklog.call ]]" "the call's record stays after its entry"
  cmp -s voklog.txt <(printf '%s\n%s\r\n' "$header" "$logged") || fail "the log is $(cat -A voklog.txt)"
  ! grep -q "$number" voklog.txt "$work/program.err" || fail "the phone number is written"
  exit_program
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "wayland test ($mode) passed"
