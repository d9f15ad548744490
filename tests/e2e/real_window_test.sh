#!/usr/bin/env bash
# Drives the real program in a real X window (Xvfb) with xdotool: start-up without a log, a
# timed call, a call entered by hand and a log reset, checking the files each leaves.
set -euo pipefail
program="$(realpath "$1")"

work="$(mktemp -d)"
display_number=$((100 + $$ % 800))
while [[ -e /tmp/.X11-unix/X$display_number ]]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -noreset -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -S /tmp/.X11-unix/X$display_number ]] && break; sleep 0.1; done
export DISPLAY=":$display_number"

fail() { echo "FAIL: $*" >&2; exit 1; }
# The id of the window with exactly this title, waiting for it to appear.
window_named() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | tail -n 1; }
# Answers a message box with its default button.
answer() {
  local box
  box="$(window_named "$1")" || fail "no '$1' box"
  xdotool windowfocus --sync "$box" key Return
  timeout 20 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null; do sleep 0.1; done"
}
# Clicks the main window's client area at x, y (the menu bar is above it).
main_window=""
menu_height=0
click() { xdotool mousemove --window "$main_window" "$1" $(($2 + menu_height)) click 1; }
wait_for() { timeout 20 bash -c "until $1; do sleep 0.1; done" || fail "$2"; }

cd "$work"
"$program" &
app_pid=$!

answer "Warning"
[[ "$(cat voklog.txt)" == $'Voks  Day    Date         Start     Duration\r' ]] || fail "new log"
main_window="$(window_named "Vok Timer")" || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
menu_height=$((HEIGHT - 301))

# A timed call: Start, a tick, Stop, Yes.
click 64 172
wait_for "xdotool getwindowname $main_window | grep -q ' : Vok Timer'" "caption during call"
sleep 1.2
click 176 172
answer "Confirm"
entry_pattern=$'^[0-9]+ +[A-Z][a-z]{2}   [0-9]{2}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}:[0-9]{2}   00:00:0[0-9]\r$'
[[ $(wc -l <voklog.txt) -eq 2 ]] || fail "one entry after the timed call"
tail -n 1 voklog.txt | grep -Eq "$entry_pattern" || fail "timed entry layout: $(tail -n 1 voklog.txt)"

# A call entered by hand: date as shown, 5 minutes, start worked back from now, OK, Yes.
click 92 224
dialog="$(window_named "Add Unlogged Call")" || fail "no dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Tab type 5
xdotool key Tab Tab space
answer "Confirm"
timeout 20 bash -c "while xdotool search --onlyvisible --name '^Add Unlogged Call\$' >/dev/null; do sleep 0.1; done"
[[ $(wc -l <voklog.txt) -eq 3 ]] || fail "one entry after the manual call"
tail -n 1 voklog.txt | grep -Eq $'^(5 |10) +[A-Z][a-z]{2}   [0-9]{2}/[0-9]{2}/[0-9]{2}   [0-9]{2}:[0-9]{2}          5\r$' ||
  fail "manual entry layout: $(tail -n 1 voklog.txt)"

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
click 260 272
wait_for "! kill -0 $app_pid 2>/dev/null" "program still running after Exit"
app_pid=""
echo "real window test passed"
