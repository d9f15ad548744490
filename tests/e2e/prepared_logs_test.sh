#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb on prepared logs, each in a folder of its own: a log of
# 100,000 lines, one with byte 26 in the middle of a line, one with only lone LFs, and a folder
# in the log's place. Each shows its figure (or its error), and every file is left as it was.
set -euo pipefail
program="$(realpath "$1")"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

header=$'Voks  Day    Date         Start     Duration\r\n'

# The units left, as the caption shows them: a call is started and stopped at once, so it
# uses nothing, and the caption keeps that tick's figure. The offer is declined (Escape is
# No). A call that took a second or more would use units, so then it is tried again.
caption_figure() {
  local expected="$1" caption=""
  for _ in 1 2 3; do
    xdotool mousemove --window "$main_window" 64 $((172 + menu_height)) click 1 \
      mousemove --window "$main_window" 176 $((172 + menu_height)) click 1
    answer "Confirm" Escape
    caption="$(xdotool getwindowname "$main_window")"
    [[ "$caption" == "$expected" ]] && return 0
  done
  fail "caption '$caption', not '$expected'"
}

# No message box is shown: none named Warning, and no error report beside the main window.
no_box_shown() {
  ! xdotool search --onlyvisible --name '^(Warning|Confirm|Information)$' >/dev/null 2>&1 ||
    fail "a message box is shown"
  ! dialog_shown "Vok Timer" || fail "an error report is shown"
}

# Makes a folder holding only the log read from the input, keeps a copy of the log beside the
# folder, and starts the program there.
start_on_log() {
  local name="$1"
  mkdir "$work/$name"
  cd "$work/$name"
  cat >voklog.txt
  cp -a voklog.txt "$work/$name.copy"
  start_program
}

# Ends the program and checks that the folder holds the log alone, byte for byte as it was.
exit_and_check_files() {
  local name="$1"
  exit_program
  [[ "$(ls -A)" == "voklog.txt" ]] || fail "$name: files beside the log: $(ls -A | tr '\n' ' ')"
  if [[ -d "$work/$name.copy" ]]; then
    [[ -d voklog.txt && ! -L voklog.txt ]] || fail "$name: the folder is gone"
    diff -r voklog.txt "$work/$name.copy" || fail "$name: the folder's content changed"
  else
    cmp voklog.txt "$work/$name.copy" || fail "$name: the log changed"
  fi
}

# 100,000 lines: the header, 99,998 calls of 1 and 0 units in turn (49,999 units), and a credit
# of 49,464 with no line break at the end: 535 used, 65 left, shown as 1:05.
awk 'BEGIN {
  printf "Voks  Day    Date         Start     Duration\r\n"
  for (i = 1; i <= 99998; i++) printf "%-3d   Mon   14/12/26   10:00:00   00:00:30\r\n", i % 2
  printf "-49464 credit"
}' >"$work/long.txt"
start_on_log long <"$work/long.txt"
rm "$work/long.txt"
find_main_window
no_box_shown
[[ $(wc -c <voklog.txt) -gt 4000000 ]] || fail "the long log is short"
caption_figure " 1:05 : Vok Timer"
exit_and_check_files long

# Byte 26 ends the text in the middle of a line: the 295 before it counts, nothing after it
# is read (its bad first words would be reported). 595 used, 5 left: a warning.
start_on_log end_of_text < <(printf '%s300   Mon   14/12/26   10:00:00   02:30:00\r\n295   Mon   14/12/26   13:00\x1a:00   02:27:30\r\nnot counted\r\n100 after the end\r\n' "$header")
find_main_window
no_box_shown
caption_figure " 0:05 : Vok Timer!!!"
exit_and_check_files end_of_text

# Only lone LFs: the whole file is one line, whose first word is 40. 560 left.
start_on_log lone_lf < <(printf '40   Mon   14/12/26   10:00:00   00:20:00\n30   Mon   14/12/26   11:00:00   00:15:00\nnot a number\n')
find_main_window
no_box_shown
caption_figure " 9:20 : Vok Timer"
exit_and_check_files lone_lf

# A folder in the log's place cannot be read: the error report, captioned with the
# program's title, is shown as the main window opens; the folder is neither replaced nor
# filled, and the program carries on until Exit.
mkdir -p "$work/folder/voklog.txt"
printf 'kept\r\n' >"$work/folder/voklog.txt/inside.txt"
cp -a "$work/folder/voklog.txt" "$work/folder.copy"
cd "$work/folder"
start_program
answer_dialog "Vok Timer"
find_main_window
no_box_shown
# Start tallies again, fails the same way and leaves no call timed.
click 64 172
answer_dialog "Vok Timer"
[[ "$(xdotool getwindowname "$main_window")" == "Vok Timer" ]] || fail "a call is timed"
exit_and_check_files folder

echo "prepared logs test passed"
