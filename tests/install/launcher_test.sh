#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed launcher, with a stand-in program that reports its working directory and
# arguments: the data folder it picks (VOKTIMER_DIR, else an absolute XDG_DATA_HOME, else
# ~/.local/share), made when missing; ReadMe.txt seeded there but never overwritten; the
# arguments passed on unchanged; a folder it cannot make stops it before the program starts.
set -euo pipefail
build_dir="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
readme="$prefix/share/voktimer/ReadMe.txt"

standin="$work/standin"
printf '%s\n' '#!/usr/bin/env bash' 'pwd' 'printf "[%s]\n" "$@"' >"$standin"
chmod +x "$standin"
arguments=(start "two  words" "" x)
expected_arguments="$(printf '[%s]\n' "${arguments[@]}")"

# Runs the launcher (or the given path to it) from $work/caller with only the environment
# given, and keeps its output in $work/stdout and $work/stderr.
launch() {
  local launcher="$1"
  shift
  mkdir -p "$work/caller"
  (cd "$work/caller" &&
    env -i PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_PROGRAM="$standin" "$@" \
      "$launcher" "${arguments[@]}" >"$work/stdout" 2>"$work/stderr")
}
# Checks that the program ran in the folder given, with the arguments, and that the folder
# holds the installed read-me.
expect_started_in() {
  local case="$1" folder="$2"
  [[ "$(head -n 1 "$work/stdout")" == "$folder" ]] ||
    fail "$case: ran in '$(head -n 1 "$work/stdout")', not '$folder' ($(cat "$work/stderr"))"
  [[ "$(tail -n +2 "$work/stdout")" == "$expected_arguments" ]] ||
    fail "$case: arguments $(tail -n +2 "$work/stdout")"
  cmp "$readme" "$folder/ReadMe.txt" || fail "$case: ReadMe.txt not seeded"
}

# Where the log goes, by case: name | variables, separated by ";" | expected folder.
cases=(
  "home||$work/home/.local/share/voktimer"
  "XDG data home|XDG_DATA_HOME=$work/xdg|$work/xdg/voktimer"
  "empty XDG data home|XDG_DATA_HOME=|$work/home/.local/share/voktimer"
  "relative XDG data home|XDG_DATA_HOME=xdg|$work/home/.local/share/voktimer"
  "VOKTIMER_DIR first|XDG_DATA_HOME=$work/xdg;VOKTIMER_DIR=$work/my calls/2001/jan|$work/my calls/2001/jan"
  "relative VOKTIMER_DIR|VOKTIMER_DIR=calls here|$work/caller/calls here"
  "empty VOKTIMER_DIR|VOKTIMER_DIR=|$work/home/.local/share/voktimer"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case variables folder <<<"$entry"
  IFS=';' read -ra assignments <<<"$variables"
  rm -rf "$work/home" "$work/xdg" "$work/my calls" "$work/caller"
  launch "$prefix/bin/voktimer" "${assignments[@]}" || fail "$case: launcher failed: $(cat "$work/stderr")"
  expect_started_in "$case" "$folder"
done

# A read-me already in the folder is the user's own: it stays as it is.
rm -rf "$work/home"
data_dir="$work/home/.local/share/voktimer"
mkdir -p "$data_dir"
echo "my own notes" >"$data_dir/ReadMe.txt"
launch "$prefix/bin/voktimer" || fail "own read-me: launcher failed"
[[ "$(cat "$data_dir/ReadMe.txt")" == "my own notes" ]] || fail "own read-me overwritten"
[[ "$(head -n 1 "$work/stdout")" == "$data_dir" ]] || fail "own read-me: ran elsewhere"

# Through a symbolic link elsewhere on PATH, the launcher still finds the installed read-me.
rm -rf "$work/home"
mkdir -p "$work/links"
ln -s "$prefix/bin/voktimer" "$work/links/voktimer"
launch "$work/links/voktimer" || fail "symlinked launcher failed: $(cat "$work/stderr")"
expect_started_in "symlinked launcher" "$data_dir"

# Without a read-me to copy, the program still starts; the launcher says why help is missing.
rm -rf "$work/home"
launch "$prefix/bin/voktimer" VOKTIMER_README="$work/missing.txt" || fail "missing read-me: launcher failed"
[[ "$(head -n 1 "$work/stdout")" == "$data_dir" ]] || fail "missing read-me: program not started"
[[ ! -e "$data_dir/ReadMe.txt" ]] || fail "missing read-me: a ReadMe.txt appeared"
grep -q "could not copy" "$work/stderr" || fail "missing read-me: no message"

# A file where the folder should be: the launcher fails and the program never starts.
rm -rf "$work/home"
mkdir -p "$work/home/.local/share"
echo "not a folder" >"$work/home/.local/share/voktimer"
if launch "$prefix/bin/voktimer"; then fail "launcher succeeded without its folder"; fi
[[ ! -s "$work/stdout" ]] || fail "program started without its folder"
# From a checkout: the build's own launcher starts the build's program (no VOKTIMER_PROGRAM)
# and seeds the source tree's read-me. Once it has exec'd, its process is that program.
source_readme="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/data/ReadMe.txt"
build_program="$(readlink -f "$build_dir/app/VokTimer")"
folder="$work/checkout data"
env -i -C "$work" PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_DIR="$folder" \
  QT_QPA_PLATFORM=offscreen "$build_dir/app/bin/voktimer" >"$work/stdout" 2>"$work/stderr" &
checkout_pid=$!
for _ in $(seq 100); do
  [[ "$(readlink "/proc/$checkout_pid/exe" 2>/dev/null)" == "$build_program" ]] && break
  kill -0 "$checkout_pid" 2>/dev/null || break
  sleep 0.1
done
started="$(readlink "/proc/$checkout_pid/exe" 2>/dev/null || true)"
kill "$checkout_pid" 2>/dev/null || true
wait "$checkout_pid" 2>/dev/null || true
[[ "$started" == "$build_program" ]] ||
  fail "the build's launcher did not start $build_program: $(cat "$work/stderr")"
cmp "$source_readme" "$folder/ReadMe.txt" || fail "the build's launcher did not seed the source read-me"

echo "launcher test passed"
