# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by the end-to-end tests that use a session bus: the test runs again on a
# private session bus, with a runtime folder of its own. The accessibility bus puts its socket
# there; without one it lies in the user's ~/.cache, shared with every other such test running
# meanwhile on the machine, which then fail each other.
if [[ -z "${VOK_PRIVATE_BUS:-}" ]]; then
  vok_runtime="$(mktemp -d)"
  trap 'rm -rf "$vok_runtime"' EXIT
  VOK_PRIVATE_BUS=1 XDG_RUNTIME_DIR="$vok_runtime" dbus-run-session -- bash "$0" "$@"
  exit
fi
