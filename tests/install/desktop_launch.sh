#!/usr/bin/env bash
# Starts the program the way a desktop menu does, by the Exec line of the desktop entry in the
# tree under PREFIX (bin/ on PATH, home folder empty), and checks that the process becomes the
# tree's program, running in ~/.local/share/voktimer with ReadMe.txt seeded there.
set -euo pipefail
prefix="$(realpath "$1")"
id=io.github.voktimer.VokTimer

work="$(mktemp -d)"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")"
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec line"
read -ra command <<<"$exec_line"
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
cd "$home"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen "${command[@]}" >"$work/output" 2>&1 &
pid=$!

# The launcher replaces itself with the program, so the process keeps its id.
program="$prefix/libexec/voktimer/VokTimer"
for _ in $(seq 200); do
  [[ "$(readlink "/proc/$pid/exe" || true)" == "$program" ]] && break
  sleep 0.1
done
[[ "$(readlink "/proc/$pid/exe" || true)" == "$program" ]] ||
  fail "'$exec_line' did not start $program: $(cat "$work/output")"
data_dir="$home/.local/share/voktimer"
[[ "$(readlink "/proc/$pid/cwd")" == "$data_dir" ]] || fail "runs in $(readlink "/proc/$pid/cwd")"
cmp "$prefix/share/voktimer/ReadMe.txt" "$data_dir/ReadMe.txt" || fail "ReadMe.txt not seeded"
echo "started from the desktop entry in $data_dir"
