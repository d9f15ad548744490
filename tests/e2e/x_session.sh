# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests: a private Xvfb display, a work folder removed at the end,
# and the program's windows found by their titles and driven with xdotool.
# Sets: work, DISPLAY, app_pid (the running program), main_window, menu_height. With
# screen_file=1 set before, Xvfb keeps its screen in "$work/Xvfb_screen0" (XWD), for reading
# pixels; screen_size (WIDTHxHEIGHT) gives the screen another size than 1024x768.

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
# Xvfb takes a free display itself and writes its number once it accepts clients, so tests
# that run at the same time never share one.
xvfb_options=()
[[ -n "${screen_file:-}" ]] && xvfb_options=(-fbdir "$work")
Xvfb -displayfd 3 -noreset -screen 0 "${screen_size:-1024x768}x24" "${xvfb_options[@]}" 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display_number="$(head -n 1 "$work/display")"
[[ -n "$display_number" ]] || fail "Xvfb did not start"
export DISPLAY=":$display_number"

wait_for() { timeout 20 bash -c "until $1; do sleep 0.1; done" || fail "$2"; }
# The id of the window with exactly this title, waiting for it to appear.
window_named() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | tail -n 1; }
# Waits until no window with exactly this title is shown.
wait_gone() {
  timeout 20 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null; do sleep 0.1; done" ||
    fail "'$1' still shown"
}
# Answers a message box with a key: its default button unless another key is given.
answer() {
  local box
  box="$(window_named "$1")" || fail "no '$1' box"
  xdotool windowfocus --sync "$box" key "${2:-Return}"
  wait_gone "$1"
}
# Whether a window with exactly this title is a dialog (a message box, not the main window).
is_dialog() { xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; }
# The id of the shown dialog with exactly this title, waiting for it to appear.
dialog_named() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      is_dialog "$id" && echo "$id" && return 0
    done
    sleep 0.1
  done
  return 1
}

# Whether a dialog with exactly this title is shown.
dialog_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    is_dialog "$id" && return 0
  done
  return 1
}
# Answers the dialog with exactly this title with its default button.
answer_dialog() {
  local box
  box="$(dialog_named "$1")" || fail "no '$1' dialog"
  xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 200); do
    dialog_shown "$1" || return 0
    sleep 0.1
  done
  fail "the '$1' dialog stays"
}

main_window=""
menu_height=0
# Starts the program in the current folder with the given arguments.
start_program() {
  launched_at=$EPOCHREALTIME
  "$program" "$@" &
  app_pid=$!
}
# Waits until this many seconds have passed since the program was launched: under libfaketime
# its clock starts at the moment given and runs on from its launch, however long it took to
# come up on a loaded machine. Its clock starts only once the loader has mapped its libraries,
# which under load can be a second or more after the launch: waits to pass a moment leave
# room for that.
wait_since_launch() {
  sleep "$(awk -v now="$EPOCHREALTIME" -v launched="$launched_at" -v seconds="$1" \
    'BEGIN { left = launched + seconds - now; print (left > 0 ? left : 0) }')"
}
# Takes the main window's id and the height of its menu bar once it is shown, by its caption,
# "Vok Timer", or during a call " 9:58 : Vok Timer"; with a process id, the main window of that
# program (two may run at once).
find_main_window() {
  local id pid_search=()
  [[ -n "${1:-}" ]] && pid_search=(--all --pid "$1")
  main_window=""
  for _ in $(seq 200); do
    for id in $(xdotool search "${pid_search[@]}" --onlyvisible --name '^( -?[0-9]+:-?[0-9]+ : )?Vok Timer(!!!)?$' 2>/dev/null); do
      is_dialog "$id" || main_window="$id"
    done
    [[ -n "$main_window" ]] && break
    sleep 0.1
  done
  [[ -n "$main_window" ]] || fail "no main window${1:+ for process $1}"
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  menu_height=$((HEIGHT - 301))
}
# Whether the main window is shown and not minimised.
window_in_sight() {
  xwininfo -id "$main_window" | grep -q 'Map State: IsViewable' &&
    ! xprop -id "$main_window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}
# Waits until the main window is hidden (whatever its title says).
wait_main_window_hidden() {
  timeout 20 bash -c "while xwininfo -id $main_window | grep -q 'Map State: IsViewable'; do sleep 0.1; done" ||
    fail "the main window is still shown"
}
# Waits until the main window is shown and not minimised again.
wait_main_window_in_sight() {
  local _
  for _ in $(seq 200); do
    window_in_sight && return 0
    sleep 0.1
  done
  fail "the main window is not in sight: $(xprop -id "$main_window" _NET_WM_STATE)"
}
# Clicks the main window's client area at x, y (the menu bar is above it).
click() { xdotool mousemove --window "$main_window" "$1" $(($2 + menu_height)) click 1; }
# Clicks Exit and waits for the program to end.
exit_program() {
  click 260 272
  wait_for "! kill -0 $app_pid 2>/dev/null" "program still running after Exit"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
}
