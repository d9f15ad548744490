#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The warning and the cue as a user hears them: the real program under Xvfb against a real
# sound server (PulseAudio with a null sink), whose monitor parec records while the X server's
# bells are counted; libcanberra and GIO are loaded at the first sound, not at start-up. Each
# mode is a run of its own:
#   warning  units low: the warning sounds at each tick, none after Hush, and no X bell;
#   cue      [cue] seconds_before = 2 on blocks of 4 s: besides the warnings, one cue per
#            block 2 s before it is charged, after Hush as before, and nothing else;
#   nocue    the same plan without the key: the warnings alone, nothing after Hush;
#   bell     no sound server: the X bell rings at each tick instead, none after Hush;
#   theme    the user's own sound theme in their settings: its warning is the one heard;
#   off      event sounds turned off in the user's settings: neither a sound nor a bell.
set -euo pipefail
program="$(realpath "$1")"
mode="$2"
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"

source "$here/x_session.sh"

helpers=()
stop_helpers() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null || true; done
  helpers=()
}
trap 'stop_helpers; cleanup' EXIT

boot_now() { python3 -c 'import time; print(f"{time.clock_gettime(time.CLOCK_BOOTTIME):.3f}")'; }

# The sound server, with its own home and runtime folder; the program and parec reach it by
# its socket (no server at all in bell mode: the socket is never made).
mkdir -m 700 "$work/pulse-home" "$work/pulse-run" "$work/home"
export PULSE_SERVER="unix:$work/pulse.sock"
if [[ "$mode" != bell ]]; then
  HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse-run" pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --disallow-exit --use-pid-file=no -L 'module-null-sink sink_name=out' \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock" >"$work/pulse.log" 2>&1 &
  helpers+=($!)
  wait_for "pactl info >/dev/null 2>&1" "the sound server did not start"
  pactl set-default-sink out
fi

# The program's own home: its sound settings in a key file GSettings reads.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
[[ "$mode" == off ]] &&
  printf '[org/gnome/desktop/sound]\nevent-sounds=false\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
# A sound theme of the user's own, whose warning is a tone of a second.
if [[ "$mode" == theme ]]; then
  export XDG_DATA_HOME="$work/home/data"
  mkdir -p "$XDG_DATA_HOME/sounds/voktest/stereo"
  printf '[Sound Theme]\nName=voktest\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n' \
    >"$XDG_DATA_HOME/sounds/voktest/index.theme"
  sox -n -r 44100 -c 2 -b 16 "$XDG_DATA_HOME/sounds/voktest/stereo/bell-window-system.wav" \
    synth 1.0 sine 440 vol 0.5
  printf "[org/gnome/desktop/sound]\ntheme-name='voktest'\n" >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
fi

cd "$work"
# 5 Voks left: fewer than the built-in warn_below of 10, so every tick warns.
printf 'Voks  Day    Date         Start     Duration\r\n595   Mon   14/12/26   10:00:00   09:55:00\r\n' >voklog.txt
case "$mode" in
  cue) printf '[blocks]\nseconds = 4\n[cue]\nseconds_before = 2\n' >vokplan.toml ;;
  nocue) printf '[blocks]\nseconds = 4\n' >vokplan.toml ;;
esac

DISPLAY="$DISPLAY" python3 "$here/bell_counter.py" >"$work/bells" &
helpers+=($!)
wait_for "grep -q ready '$work/bells'" "the bell counter did not start"

start_program
find_main_window
if [[ "$mode" != bell ]]; then
  parec --latency-msec=20 -d out.monitor --file-format=wav "$work/rec.wav" &
  helpers+=($!)
  # The monitor's first moments come late, or never under load: Start waits for half a second
  # of sound in the file (44100 Hz, two 16-bit channels).
  wait_for "[[ \$(stat -c %s '$work/rec.wav' 2>/dev/null || echo 0) -gt 88200 ]]" \
    "parec records nothing"
fi

# Start-up loads neither libcanberra nor GIO: the first sound does.
sounds_loaded() { grep -Eq '/lib(canberra|gio-2\.0)\.so' "/proc/$app_pid/maps"; }
! sounds_loaded || fail "libcanberra or GIO loaded at start-up"
click 64 172 # Start
wait_for "[[ -f voklog.call ]]" "no record at Start"
call_start="$(awk -F'\t' '{ printf "%.3f", $7 / 1000 }' voklog.call)"
sleep 6.6
for library in libcanberra libgio-2.0; do
  grep -q "/$library\.so" "/proc/$app_pid/maps" || fail "the warning did not load $library"
done
click 308 80 # Hush
hushed="$(boot_now)"
sleep 10
click 176 172 # Stop
stopped="$(boot_now)"
answer "Confirm" Escape
exit_program
stop_helpers

bells=$(grep -cv ready "$work/bells" || true)
hush_at=$(python3 -c "print(f'{$hushed - $call_start:.3f}')")
stop_at=$(python3 -c "print(f'{$stopped - $call_start:.3f}')")
echo "call started at $call_start; Hush at ${hush_at} s and Stop at ${stop_at} s of the call; X bells: $bells"

# The recording's clock starts when the monitor first delivers, a moment parec cannot give:
# the sounds are placed on the call's time by the one offset that puts the most of them on
# the moments they are due (each tick, every 2 s from Start; in cue mode each cue too), and
# each must then be within half a second of its moment, each moment heard once.
check_recording() {
  python3 "$here/sound_onsets.py" "$work/rec.wav" >"$work/onsets"
  python3 - "$work/onsets" "$hush_at" "$stop_at" "$1" <<'PYTHON'
import sys

# A recording that begins loud is no sound beginning.
onsets = [float(line) for line in open(sys.argv[1]) if float(line) > 0.05]
hush, stop, cue = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4] == "cue"
print("heard at", ", ".join(f"{t:.2f}" for t in onsets) or "no time", "of the recording")
ticks = [2.0 * k for k in range(int(hush // 2) + 1)]
# Charges at 1 s and every 4 s on; each cue 2 s before its charge, while the call is timed.
cues = [3.0 + 4 * k for k in range(int(stop // 4) + 1) if 3.0 + 4 * k < stop - 0.2] if cue else []
due = sorted(ticks + cues)
if not onsets:
    sys.exit(f"FAIL: nothing heard; due at {due}")


def fit(offset):
    errors = [min(abs(t - offset - d) for d in due) for t in onsets]
    return sum(e < 0.5 for e in errors), -sum(min(e, 0.5) for e in errors)


offset = max((t - d for t in onsets for d in due), key=fit)
heard = [t - offset for t in onsets]
print("on the call's time:", ", ".join(f"{t:.2f}" for t in heard))
for t in heard:
    nearest = min(due, key=lambda d: abs(t - d))
    if abs(t - nearest) >= 0.5:
        what = "after Hush" if t > hush + 0.2 and not cue else "at no moment due"
        sys.exit(f"FAIL: a sound at {t:.2f} s of the call, {what}")
for d in due:
    count = sum(abs(t - d) < 0.5 for t in heard)
    if count != 1:
        kind = "cue" if d in cues else "tick's warning"
        sys.exit(f"FAIL: the {kind} due at {d:.1f} s heard {count} times")
print(f"{len(ticks)} warnings before Hush and {len(cues)} cues, each at its moment")
PYTHON
}

case "$mode" in
  warning | cue)
    check_recording "$mode" || fail "the recording"
    [[ $bells -eq 0 ]] || fail "the X bell rang $bells times beside the sound"
    ;;
  nocue)
    check_recording warning || fail "the recording"
    ;;
  bell)
    # As many bells as ticks before Hush, none after.
    ticks=$(python3 -c "print(int($hush_at // 2) + 1)")
    after=$(grep -v ready "$work/bells" | awk -v h="$hushed" '$1 > h + 0.2' | wc -l)
    [[ $bells -eq $ticks && $after -eq 0 ]] ||
      fail "$bells X bells ($after after Hush) over $ticks ticks before Hush"
    ;;
  theme)
    check_recording warning || fail "the recording"
    # Each warning is the theme's tone of a second, not the freedesktop bell of 0.14 s.
    python3 - "$work/rec.wav" <<'PYTHON' || fail "the warning is not the theme's"
import array
import sys
import wave

with wave.open(sys.argv[1], "rb") as recording:
    rate, channels = recording.getframerate(), recording.getnchannels()
    samples = array.array("h", recording.readframes(recording.getnframes()))
window = rate // 100 * channels
loud = sum(max(map(abs, samples[i:i + window]), default=0) > 0.02 * 32768
           for i in range(0, len(samples), window))
print(f"{loud / 100:.2f} s of sound in all")
# Four warnings before Hush: about 4 s of tone, where the bell would give about 0.6 s.
sys.exit(not loud / 100 > 3.0)
PYTHON
    ;;
  off)
    loudest="$(sox "$work/rec.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')"
    python3 -c "import sys; sys.exit(not $loudest < 0.01)" ||
      fail "heard with event sounds off: maximum amplitude $loudest"
    [[ $bells -eq 0 ]] || fail "the X bell rang with event sounds off"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "sound test ($mode) passed"
