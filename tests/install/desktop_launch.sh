#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program the way a desktop menu does, by the Exec line of the desktop entry in the
# tree under PREFIX (bin/ on PATH, the tree's share/ among the data folders, an empty home), in
# a real X server (Xvfb), and checks that the process becomes the tree's program running in
# ~/.local/share/voktimer, that ReadMe.txt is seeded and voklog.txt made there, and that the
# main window carries the icon and the class the desktop entry names.
set -euo pipefail
prefix="$(realpath "$1")"
id=io.github.voktimer.VokTimer
desktop_entry="$prefix/share/applications/$id.desktop"

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x_session.sh"
entry_value() { sed -n "s/^$1=//p" "$desktop_entry"; }

exec_line="$(entry_value Exec)"
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec line"
read -ra command <<<"$exec_line"
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
cd "$home"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
  XDG_DATA_DIRS="$prefix/share:/usr/share" DISPLAY="$DISPLAY" "${command[@]}" >"$work/output" 2>&1 &
app_pid=$!

# The launcher replaces itself with the program, so the process keeps its id.
program="$prefix/libexec/voktimer/VokTimer"
for _ in $(seq 200); do
  [[ "$(readlink "/proc/$app_pid/exe" || true)" == "$program" ]] && break
  sleep 0.1
done
[[ "$(readlink "/proc/$app_pid/exe" || true)" == "$program" ]] ||
  fail "'$exec_line' did not start $program: $(cat "$work/output")"
data_dir="$home/.local/share/voktimer"
[[ "$(readlink "/proc/$app_pid/cwd")" == "$data_dir" ]] || fail "runs in $(readlink "/proc/$app_pid/cwd")"
cmp "$prefix/share/voktimer/ReadMe.txt" "$data_dir/ReadMe.txt" || fail "ReadMe.txt not seeded"

# A first start in a new folder warns that there is no log yet, then makes it.
answer "Warning"
timeout 20 bash -c "until [[ -s '$data_dir/voklog.txt' ]]; do sleep 0.1; done" || fail "no voklog.txt"

main_window="$(window_named "Vok Timer")" || fail "no main window"
[[ "$(xprop -id "$main_window" WM_CLASS)" == *"\"$(entry_value StartupWMClass)\"" ]] ||
  fail "window class $(xprop -id "$main_window" WM_CLASS) is not the desktop entry's StartupWMClass"
# Read whole: grep -q would stop reading the long property and fail xprop with SIGPIPE.
icon_property="$(xprop -id "$main_window" _NET_WM_ICON)"
[[ "$icon_property" == *"Icon ("* ]] || fail "the main window has no icon: $icon_property"
echo "started from the desktop entry in $data_dir"
