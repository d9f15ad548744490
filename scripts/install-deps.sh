#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (and, with --test, those the tests need).
# Only missing packages are asked for, so a second run is quiet and quick.
set -euo pipefail

# dpkg-dev: dpkg-shlibdeps, which works out the Debian package's library dependencies;
# libtomlplusplus-dev: the header-only TOML reader of the plan file; libcanberra-dev (found with
# pkgconf): the warning and the cue through the desktop's sound service; qt6-base-dev-tools:
# qdbusxml2cpp, which makes the D-Bus adaptors and proxies from desktop/interfaces/.
packages=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-charts-dev libgl-dev fonts-liberation fonts-dejavu-core dpkg-dev
  libtomlplusplus-dev libcanberra-dev pkgconf)
if [[ "${1:-}" == "--test" ]]; then
  # desktop-file-utils and appstream validate the installed desktop entry and AppStream file,
  # lintian the Debian package; clang and its runtime build the fuzzers; xclip puts text on the
  # clipboard of the real session's test; faketime runs a call's clock fast; hyperfine times the
  # status beside wc -l and the export beside awk, GNU time (time) its peak memory; python3 reads
  # the export back with its csv module; the accessibility bus (at-spi2-core) on a private session bus
  # (dbus-daemon, dbus-bin) is read through the GObject bindings (python3-gi, gir1.2-atspi-2.0)
  # as a screen reader reads it; strace kills the real program between two steps of logging
  # a call; the same bindings' Gio (gir1.2-glib-2.0) stand in for a panel host and a
  # notification service in the panel icon's tests; lxqt-panel (a panel that hosts
  # StatusNotifierItems) and dunst (a notification daemon) are the real ones beside them;
  # openbox frames the windows of the small screen's test, as a desktop does. The sound tests
  # play through a PulseAudio server of their own (pulseaudio, libcanberra's backend
  # libcanberra-pulse, the freedesktop sound theme), record it (pulseaudio-utils: parec, pactl)
  # and measure it (sox), and read the user's sound settings through GSettings' schema
  # (gsettings-desktop-schemas); the Wayland runs need Qt's Wayland platform (qt6-wayland), a
  # compositor (sway), its screenshots (grim) and typed keys (wtype). The phone stack's
  # stand-in ModemManager serves the interface XML of modemmanager-dev, and the real mmcli
  # (modemmanager) checks that it reads as a modem.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb xdotool xclip x11-utils
    desktop-file-utils appstream clang-14 libclang-rt-14-dev faketime hyperfine lintian
    at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0 python3 time strace
    gir1.2-glib-2.0 lxqt-panel dunst openbox pulseaudio pulseaudio-utils libcanberra-pulse
    sound-theme-freedesktop sox gsettings-desktop-schemas qt6-wayland sway grim wtype
    modemmanager modemmanager-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
