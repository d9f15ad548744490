#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints when each sound in a recording begins, in seconds from the recording's start, one a
line: a 10 ms window louder than the threshold after at least 150 ms of quiet.
Usage: sound_onsets.py RECORDING.wav [THRESHOLD]   (a fraction of full scale, 0.02 by default)"""
import array
import sys
import wave

WINDOW_S = 0.010
QUIET_S = 0.150

path = sys.argv[1]
threshold = float(sys.argv[2]) if len(sys.argv) > 2 else 0.02
with wave.open(path, "rb") as recording:
    if recording.getsampwidth() != 2:
        sys.exit("expected 16-bit samples")
    rate = recording.getframerate()
    channels = recording.getnchannels()
    samples = array.array("h", recording.readframes(recording.getnframes()))
if sys.byteorder != "little":
    samples.byteswap()

window = max(1, int(rate * WINDOW_S)) * channels
quiet_windows_needed = int(QUIET_S / WINDOW_S)
quiet = quiet_windows_needed
for start in range(0, len(samples), window):
    chunk = samples[start:start + window]
    loud = max(abs(min(chunk)), abs(max(chunk))) / 32768 > threshold
    if loud and quiet >= quiet_windows_needed:
        print(f"{start / channels / rate:.3f}")
    quiet = 0 if loud else quiet + 1
