#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window and the Period window on a phone's screen: 720 x 1280 pixels at
# QT_SCALE_FACTOR=2, 360 x 640 of Qt's, under a real window manager (openbox), so that windows
# have their frames and close buttons. Every control of both windows, on every tab, lies inside
# the screen (read through the accessibility bus, in Qt's pixels), and so does each window's
# frame (read from the X server, in the screen's); neither scrolls sideways, and the main window,
# laid out in pixels, leaves room for a frame of 4 pixels a side, as desktops draw at scale 2.
# The pace sentence, which warns here, is read out as what it says, beside a sign named
# "Warning". Screenshots of both are kept, to be looked at, as small_screen_*.png in the
# working folder.
#   small_screen_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/private_session.sh"
program="$(realpath "$1")"
here="$(realpath "$(dirname "${BASH_SOURCE[0]}")")"
shots="$PWD"

export QT_SCALE_FACTOR=2
scale=2
screen_size=720x1280
screen_file=1
source "$here/x_session.sh"
source "$here/accessibility_bus.sh"

openbox --sm-disable >/dev/null 2>&1 &
wait_for "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" "openbox did not start"

# Every showing object of the window so titled lies inside Qt's 360 x 640.
controls_inside() {
  local title="$1" where="$2" outside
  outside="$(tree places | awk -F'|' -v title="$title: " '
    index($0, title) == 1 {
      split($3, box, " ")
      if (box[3] > 0 && box[4] > 0 &&
          (box[1] < 0 || box[2] < 0 || box[1] + box[3] > 360 || box[2] + box[4] > 640)) print
    }')"
  [[ -z "$outside" ]] || fail "$where: off the screen: $outside"
}
# No horizontal scroll bar shows in the window so titled.
no_sideways_scrolling() {
  local bars
  bars="$(tree places | awk -F'|' -v role="$1: scroll bar" 'index($0, role) == 1 {
      split($3, box, " ")
      if (box[3] > box[4]) print
    }')"
  [[ -z "$bars" ]] || fail "$2 scrolls sideways: $bars"
}
# The screen as it is now, kept as small_screen_NAME.png.
screenshot() { /usr/bin/python3 "$here/screen_pixels.py" "$work/Xvfb_screen0" png "$shots/small_screen_$1.png"; }
# The window's frame, title bar and borders included, lies inside the screen's 720 x 1280;
# "where" is set to what it is when not.
frame_inside() {
  local id="$1" extents left right top bottom
  eval "$(xdotool getwindowgeometry --shell "$id")"
  extents="$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  frame="($X,$Y ${WIDTH}x$HEIGHT, frame $extents) the frame at $((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
  ((X - left >= 0 && Y - top >= 0 && X + WIDTH + right <= 720 && Y + HEIGHT + bottom <= 1280))
}
# Both, once the window manager has framed the window and the program has placed it again,
# which a loaded machine may take a while to do.
inside() {
  wait_for "xprop -id $1 _NET_FRAME_EXTENTS | grep -q ' = '" "$3: never framed"
  local frame=""
  for _ in $(seq 50); do
    frame_inside "$1" && break
    sleep 0.2
  done
  frame_inside "$1" || fail "$3: $frame leaves the screen"
  controls_inside "$2" "$3"
}

cd "$work"
# A month from today with 40 Voks used today: at that pace the allowance runs out.
printf 'Voks  Day    Date         Start     Duration\r\n' >voklog.txt
printf '40     %s   %s   00:00:01   00:20:00\r\n' "$(date +%a)" "$(date +%d/%m/%y)" >>voklog.txt
printf '[period]\nstarts = %s\nlength = "1 month"\n' "$(date +%Y-%m-%d)" >vokplan.toml
start_program
find_main_window
inside "$main_window" "Vok Timer" "the main window"
no_sideways_scrolling "Vok Timer" "the main window"
# 360 wide with the frame it is laid out for: openbox's borders here are narrower.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
((WIDTH + 2 * 4 * scale <= 720)) ||
  fail "the main window is $((WIDTH / scale)) wide: with a frame of 4 pixels a side it is wider than 360"
screenshot main

click_on Period "menu item"
period="$(dialog_named Period)" || fail "no Period window"
inside "$period" Period "the Period window"
for tab in "This period" "Past periods" "Plan"; do
  click_on "$tab" "page tab"
  sleep 0.3
  controls_inside Period "the Period window's $tab tab"
  no_sideways_scrolling Period "the Period window's $tab tab"
done
click_on "This period" "page tab"
sleep 0.3
screenshot period
dump="$(tree dump)"
grep -Eq '^Period: label\|At this pace the allowance runs out on [0-9/]+, [0-9]+ days? before the period ends\.\|' <<<"$dump" ||
  fail "the pace sentence is not read as what it says: $(grep '^Period: label' <<<"$dump")"
grep -q "^Period: image|Warning|" <<<"$dump" || fail "no warning sign beside the pace: $(grep "^Period: " <<<"$dump")"
echo "small screen test passed"
