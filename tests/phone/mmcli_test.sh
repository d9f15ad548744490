#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The stand-in ModemManager read by the real mmcli (Debian's modemmanager 1.20), as it reads a
# modem: the modem listed, its calls with their direction and state, each call shown, through
# calls added, changed and deleted, and a service gone and started again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${DBUS_SYSTEM_BUS_ADDRESS:-}" || "${VOK_PHONE_BUSES:-}" != 1 ]]; then
  VOK_PHONE_BUSES=1 exec bash "$here/phone_buses.sh" bash "$0" "$@"
fi
command -v mmcli >/dev/null || { echo "mmcli is not installed (Debian modemmanager)"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect DESCRIPTION PATTERN COMMAND...: the command's output holds a line matching PATTERN.
expect() {
  local description="$1" pattern="$2"
  shift 2
  local output
  output="$("$@" 2>&1 || true)"
  if ! grep -Eq -- "$pattern" <<<"$output"; then
    fail "$description: no line matching '$pattern' in:"
    echo "$output"
  fi
}
refuse() {
  local description="$1" pattern="$2"
  shift 2
  local output
  output="$("$@" 2>&1 || true)"
  if grep -Eq -- "$pattern" <<<"$output"; then
    fail "$description: a line matching '$pattern' in:"
    echo "$output"
  fi
}

start_stand_in() {
  coproc MM { exec /usr/bin/python3 "$here/modem_manager.py" "$@" 2>/dev/null; }
  # Kept now: bash unsets MM_PID as soon as the stand-in has ended, which after "quit" may be
  # before the wait for it.
  stand_in_pid=$MM_PID
  local line
  read -r -t 20 line <&"${MM[0]}" || true
  [[ "$line" == ready ]] || { echo "the stand-in did not start: '$line'"; exit 1; }
}
# tell COMMAND: one command to the stand-in; prints its answer.
tell() {
  local answer
  echo "$*" >&"${MM[1]}"
  read -r -t 20 answer <&"${MM[0]}" || true
  echo "$answer"
}

calls=/org/freedesktop/ModemManager1/Call
start_stand_in --call out:active
expect "the modem listed" '^ */org/freedesktop/ModemManager1/Modem/0 \[Stand-in\] Voice Modem$' \
  mmcli -L
expect "a call there from the start" "^ *$calls/0 outgoing \\(active\\)$" \
  mmcli -m 0 --voice-list-calls
expect "the call's path" "path: $calls/0\$" mmcli -o 0
expect "the call's direction" 'direction: outgoing$' mmcli -o 0
expect "the call's state" 'state: active$' mmcli -o 0

[[ "$(tell add in ringing-in)" == "call 1" ]] || fail "the second call was not numbered 1"
expect "an incoming call added" "^ *$calls/1 incoming \\(ringing-in\\)$" \
  mmcli -m 0 --voice-list-calls
expect "the incoming call's direction" 'direction: incoming$' mmcli -o 1
expect "the incoming call's state" 'state: ringing-in$' mmcli -o 1

[[ "$(tell state 1 active)" == ok ]] || fail "no answer to a change of state"
expect "the incoming call answered" 'state: active$' mmcli -o 1
[[ "$(tell state 0 terminated)" == ok ]] || fail "no answer to a change of state"
expect "the first call ended" "^ *$calls/0 outgoing \\(terminated\\)$" \
  mmcli -m 0 --voice-list-calls
[[ "$(tell delete 0)" == ok ]] || fail "no answer to a deletion"
refuse "the first call deleted" "$calls/0 " mmcli -m 0 --voice-list-calls
expect "the second call still there" "^ *$calls/1 incoming \\(active\\)$" \
  mmcli -m 0 --voice-list-calls

# Gone at once, as in a crash: mmcli finds no ModemManager; started again, it lists no call.
echo quit >&"${MM[1]}"
wait "$stand_in_pid" || true
expect "the service gone" "couldn't find the ModemManager process" mmcli -L
start_stand_in
expect "the modem listed again" '/org/freedesktop/ModemManager1/Modem/0 ' mmcli -L
expect "no call after the restart" 'No calls were found' mmcli -m 0 --voice-list-calls
echo quit >&"${MM[1]}"

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "mmcli reads the stand-in as a modem"
