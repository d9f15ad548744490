# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wayland tests: a real compositor, sway in its headless mode, run as nobody (it
# refuses root); the program as its Wayland client (QT_QPA_PLATFORM=wayland), read and worked
# through the accessibility bus of a private session bus, as xdotool cannot reach a Wayland
# window; screenshots with grim, keys with wtype. The caller runs under dbus-run-session.
# Sets: work (removed at the end), WAYLAND_DISPLAY, app_pid (the running program); with
# program_env set (env and its settings), the program runs in that environment.

fail() {
  echo "FAIL: $*" >&2
  [[ -s "${work:-}/program.err" ]] && grep -v '^\[' "$work/program.err" | tail -n 5 >&2
  exit 1
}
# sway runs as nobody, which takes root to arrange.
[[ $(id -u) -eq 0 ]] || { echo "SKIP: run as root to start sway as nobody"; exit 77; }

work="$(mktemp -d)"
chmod 755 "$work" # sway, as nobody, reads its configuration here
compositor_runtime="$work/sway-runtime"
mkdir -m 700 "$compositor_runtime"
chown nobody:nogroup "$compositor_runtime"
echo 'output HEADLESS-1 resolution 1024x768' >"$work/sway.config"
setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME=/tmp WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman XDG_RUNTIME_DIR="$compositor_runtime" \
  sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  kill "$sway_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() { timeout 40 bash -c "until $1; do sleep 0.1; done" || fail "$2"; }
wait_for "compgen -G '$compositor_runtime/wayland-*[0-9]' >/dev/null" \
  "sway did not start"
# The socket by its full path: the program's runtime folder stays its own.
WAYLAND_DISPLAY="$(compgen -G "$compositor_runtime/wayland-*[0-9]" | head -n 1)"
export WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY

# A desktop starts the accessibility bus before its programs; Qt then bridges to it at once.
# Its socket goes in the runtime folder of the session bus's services: this test's own, not
# ~/.cache, which every test without one shares.
dbus-update-activation-environment XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Its own bus may take a moment to listen after its address is out.
wait_for "/usr/bin/python3 -c 'import gi; gi.require_version(\"Atspi\", \"2.0\"); \
from gi.repository import Atspi; Atspi.get_desktop(0).get_child_count()' 2>/dev/null" \
  "the accessibility bus does not answer"
tree_script="$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py"
# Debian's own python, which has the GObject bindings.
tree() { /usr/bin/python3 "$tree_script" "$1" VokTimer "${@:2}"; }
export tree_script
export -f tree # for the conditions wait_for runs

# Whether a window of exactly this title is shown.
window_shown() { tree windows | grep -x -- "$1|[a-z ]*|shown" >/dev/null; }
export -f window_shown
wait_shown() { wait_for "window_shown '$1'" "no '$1' window: $(tree windows | tr '\n' ';')"; }
wait_not_shown() { wait_for "! window_shown '$1'" "'$1' still shown"; }
# Gives a window the keyboard, as the user's click on it would: headless, sway has no pointer.
focus_window() {
  SWAYSOCK="$(compgen -G "$compositor_runtime/sway-ipc.*.sock" | head -n 1)" \
    swaymsg "[title=\"^$1\$\"] focus" >/dev/null || fail "sway cannot focus '$1'"
}
# Presses a button of a message box and waits for the box to go.
answer() {
  wait_shown "$1"
  tree press "$2" "push button"
  wait_not_shown "$1"
}
# The main window's title leads with the time left during a call.
main_window_shown() { tree windows | grep -Ex '(.* : )?Vok Timer(!!!)?\|frame\|shown' >/dev/null; }
export -f main_window_shown

# The whole output as a PPM file, and the share of pixels that differ between two of them.
screenshot() { grim -t ppm "$1"; }
changed_share() {
  python3 - "$1" "$2" <<'PYTHON'
import re
import sys


def pixels(path):
    data = open(path, "rb").read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return data[header.end():]


a, b = pixels(sys.argv[1]), pixels(sys.argv[2])
if len(a) != len(b):
    sys.exit("the screenshots differ in size")
step = 3 * 7  # every seventh pixel is plenty
print(f"{sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), step)) / (len(a) // step):.3f}")
PYTHON
}

# The program's environment, if any: env and its settings.
program_env=()
start_program() {
  "${program_env[@]}" "$program" "$@" 2>"$work/program.err" &
  app_pid=$!
}
exit_program() {
  tree press Exit "push button"
  wait_for "! kill -0 $app_pid 2>/dev/null" "Exit did not end the program"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
}
