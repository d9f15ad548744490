#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A call left by a program that was killed, offered at the next start on a full disk: Yes
# fails with "Disk full." and leaves the call where the next start offers it again; once there
# is room, Yes logs it once. The data folder and the log are on small file systems of their own
# (tmpfs), both full: the log is linked into the second, as into a synced folder, so that the
# room freed by removing the call's record cannot take the entry. Mounting needs root: skipped
# (77) where it is not allowed.
set -euo pipefail
program="$(realpath "$1")"

probe="$(mktemp -d)"
if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
  rmdir "$probe"
  echo "mounting a file system is not allowed here"
  exit 77
fi
umount "$probe"
rmdir "$probe"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

data="$work/data"
linked="$work/linked"
unmount_all() {
  cd /
  umount "$data" 2>/dev/null || true
  umount "$linked" 2>/dev/null || true
}
trap 'unmount_all; cleanup' EXIT
mkdir "$data" "$linked"
mount -t tmpfs -o size=64k tmpfs "$data"
mount -t tmpfs -o size=64k tmpfs "$linked"

# Fills a file system: not one page is left.
fill() { dd if=/dev/zero of="$1/filler" bs=4096 >/dev/null 2>&1 || true; }

# A log of one page exactly, so that the entry needs a new one.
header='Voks  Day    Date         Start     Duration'
{
  printf '%s\r\n0 ' "$header"
  head -c $((4096 - ${#header} - 2 - 2 - 2)) /dev/zero | tr '\0' 'x'
  printf '\r\n'
} >"$linked/voklog.txt"
[[ $(stat -c %s "$linked/voklog.txt") -eq 4096 ]] || fail "the log is not one page"
cp "$linked/voklog.txt" "$work/log.before"
entry='3     Mon   14/12/26   21:00:00   00:02:05'
record=$'VokTimer call 2\t2026-12-14T21:00:00\tMon\t14/12/26\t21:00:00\tEvening\t5000\t125000\tstate=stopped\r'
printf '%s\n' "$record" >"$data/voklog.call"
cp "$(dirname "${BASH_SOURCE[0]}")/../../data/ReadMe.txt" "$data/ReadMe.txt"
ln -s "$linked/voklog.txt" "$data/voklog.txt"
fill "$data"
fill "$linked"
cd "$data"

# Yes on the full disk: the disk's error, nothing logged, the call kept.
start_program
answer_dialog "Confirm"
answer_dialog "Vok Timer"
find_main_window
exit_program
cmp -s "$linked/voklog.txt" "$work/log.before" || fail "the log changed: $(tail -c 100 "$linked/voklog.txt" | cat -A)"
[[ -f voklog.call ]] || fail "the call's record is gone"
[[ "$(cat voklog.call)" == "$record" ]] || fail "record: $(cat -A voklog.call)"

# Room again: the next start offers the call, and Yes logs it once.
rm "$linked/filler"
start_program
answer_dialog "Confirm"
find_main_window
exit_program
[[ ! -e voklog.call ]] || fail "record kept after the entry was logged"
printf '%s\r\n' "$entry" | cat "$work/log.before" - >"$work/log.expected"
cmp -s "$linked/voklog.txt" "$work/log.expected" ||
  fail "log: $(tail -c 100 "$linked/voklog.txt" | cat -A)"

# Offered no more.
start_program
find_main_window
sleep 1
dialog_shown "Confirm" && fail "the call is offered again after it was logged"
exit_program
echo "full disk test passed"
