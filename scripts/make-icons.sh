#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icons (the hand-drawn SVGs: the program's own, and the panel's timing and
# attention icons) as the PNG sizes the hicolor theme wants.
# Run it after changing the SVG and commit the PNGs with it; the build does not need rsvg.
set -euo pipefail
command -v rsvg-convert >/dev/null || { echo "make-icons.sh needs rsvg-convert (Debian: librsvg2-bin)" >&2; exit 1; }
icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/icons/hicolor" && pwd)"

for name in io.github.voktimer.VokTimer io.github.voktimer.VokTimer-timing io.github.voktimer.VokTimer-attention; do
  svg="$icons/scalable/apps/$name.svg"
  for size in 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output "$icons/${size}x${size}/apps/$name.png" "$svg"
  done
done
