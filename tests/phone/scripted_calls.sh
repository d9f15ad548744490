# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-session tests that script the stand-ins' calls: the program's clock set
# by the test (libfaketime, from a file), the stand-ins started and told what happens, and the
# window's fields waited for. Needs work, fail, wait_for and tree from the session sourced
# before. Sets: clock, under_clock, number, stand_in_pid (each stand-in's process, to end
# before the session's cleanup waits for every child).
phone="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
faketime_library="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)"
clock="$work/clock"
number=5550100 # the stand-ins' calls' number
declare -A stand_in_fd stand_in_pid

# The program's clock reads TIME ("2026-12-14 10:00:00", or with a fraction of a second) from
# the moment it next looks at it (libfaketime), and runs on from there; a TIME given twice in a
# row is no change. What follows at once is timed from TIME: a call ended half a second past
# the second keeps its whole seconds whatever the few milliseconds its news takes.
set_clock() { printf '@%s\n' "$1" >"$clock"; }
# The program's environment for its clock (a sanitizer build refuses a preloaded library ahead
# of its runtime unless told it may); env runs the program in its own place, so app_pid is the
# program's.
under_clock=(env FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 NO_FAKE_STAT=1 LD_PRELOAD="$faketime_library"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# A stand-in, scripted through a pipe: stand_in NAME SCRIPT [ARGUMENT...] starts it and waits
# until it serves; tell NAME COMMAND... gives it one command and prints its answer. A stand-in
# started by stand_in_held serves only from serve NAME on, at once: its modules are loaded
# before, so that it comes at a moment of the test's choosing.
stand_in() { start_stand_in now "$@"; }
stand_in_held() { start_stand_in held "$@"; }
start_stand_in() {
  local when="$1" name="$2" script="$3" fd
  shift 3
  rm -f "$work/$name.in"
  mkfifo "$work/$name.in"
  /usr/bin/python3 -c '
import os, runpy, sys
from gi.repository import Gio, GLib  # loaded before the wait
when, script = sys.argv[1], sys.argv[2]
if when == "held":
    os.read(0, 6)  # "serve\n", unbuffered: what follows is the stand-in'"'"'s
sys.argv = sys.argv[2:]
sys.path.insert(0, os.path.dirname(script))
runpy.run_path(script, run_name="__main__")
' "$when" "$phone/$script" "$@" <"$work/$name.in" >"$work/$name.out" 2>>"$work/$name.err" &
  stand_in_pid[$name]=$!
  exec {fd}>"$work/$name.in"
  stand_in_fd[$name]=$fd
  [[ $when == held ]] || wait_for "grep -qx ready '$work/$name.out'" "the stand-in $name did not start"
}
serve() {
  echo serve >&"${stand_in_fd[$1]}"
  wait_for "grep -qx ready '$work/$1.out'" "the stand-in $1 did not start"
}
tell() {
  local name="$1" lines
  shift
  # Every earlier command has had its answer: this one's is the next line.
  lines=$(($(wc -l <"$work/$name.out") + 1))
  echo "$*" >&"${stand_in_fd[$name]}"
  wait_for "[[ \$(wc -l <'$work/$name.out') -ge $lines ]]" "$name did not answer '$*'"
  sed -n "${lines}p" "$work/$name.out"
}
# The stand-in ends at once, as in a crash.
crash() {
  echo quit >&"${stand_in_fd[$1]}"
  wait "${stand_in_pid[$1]}" 2>/dev/null || true
  eval "exec ${stand_in_fd[$1]}>&-"
}
# Waits until the program has looked at the stand-in's calls (its count-th look).
wait_looked_at() {
  local method="$2" count="${3:-1}"
  wait_for "[[ \$(grep -c '^method $method\$' '$work/$1.err' 2>/dev/null) -ge $count ]]" \
    "the program never called $method of $1"
  sleep 0.3 # its answer read
}

# A call of the modem answered at 10:00:00 and ended at END.
modem_call() {
  local direction="$1" call
  call="$(tell modem add "$direction" "$([[ $direction == out ]] && echo dialing || echo ringing-in)")"
  call="${call#call }"
  [[ $direction == out ]] && tell modem state "$call" ringing-out >/dev/null
  set_clock "2026-12-14 10:00:00"
  tell modem state "$call" active >/dev/null
  echo "$call"
}
end_modem_call() {
  set_clock "2026-12-14 $2.5"
  tell modem state "$1" terminated >/dev/null
  tell modem delete "$1" >/dev/null
}
# The log's line of a call on that Monday: entry VOKS START DURATION, without its CR LF.
entry() { printf '%s     Mon   14/12/26   %s   %s' "$1" "$2" "$3"; }

# Waits until the window's field so named, read over the accessibility bus, holds text that
# matches PATTERN.
wait_field() {
  local value=""
  for _ in $(seq 100); do
    value="$(tree value "$1" text 2>/dev/null || true)"
    # shellcheck disable=SC2053 # a pattern
    [[ "$value" == $2 ]] && return 0
    sleep 0.2
  done
  fail "$3: '$1' shows '$value'"
}
