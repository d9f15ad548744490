#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with two private buses of its own: one taken for the system bus
# (DBUS_SYSTEM_BUS_ADDRESS), where the stand-in ModemManager lives, and a session bus
# (DBUS_SESSION_BUS_ADDRESS) for the stand-in GNOME Calls; both end with the command. With
# --system, the session bus is left as it is (a test's own, as the real-session tests have).
#   phone_buses.sh [--system] COMMAND [ARGUMENT...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
buses="$(mktemp -d)"
daemons=()
cleanup() {
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$buses"
}
trap cleanup EXIT

# Starts a bus with the config given; its address is in $buses/NAME.address once it listens.
start_bus() {
  local config="$1" name="$2"
  dbus-daemon --config-file="$config" --address="unix:path=$buses/$name" --nofork \
    --print-address=1 >"$buses/$name.address" &
  daemons+=("$!")
}
bus_address() {
  local name="$1"
  for _ in $(seq 100); do
    [[ -s "$buses/$name.address" ]] && { head -n1 "$buses/$name.address"; return; }
    sleep 0.05
  done
  echo "the $name bus did not start" >&2
  exit 1
}

system_only=0
if [[ "${1:-}" == "--system" ]]; then
  system_only=1
  shift
fi
start_bus "$here/system_bus.conf" system
DBUS_SYSTEM_BUS_ADDRESS="$(bus_address system)"
export DBUS_SYSTEM_BUS_ADDRESS
if [[ $system_only -eq 0 ]]; then
  start_bus /usr/share/dbus-1/session.conf session
  DBUS_SESSION_BUS_ADDRESS="$(bus_address session)"
  export DBUS_SESSION_BUS_ADDRESS
fi
"$@"
