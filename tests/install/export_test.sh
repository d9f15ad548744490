#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The export as a whole process: the installed launcher in its data folder and the program in
# its working folder, with no display. The exact CSV of a small log and of its past periods,
# read back with Python's csv module and added up against the tally; and the errors: no log, a
# bad line named by its file and number (in the log, or in a past period only with --history),
# a folder or a FIFO in the log's place, output to a full disk. A failure prints nothing on
# standard output, and the folder is left as it was.
set -euo pipefail
build_dir="$1" check="$2"

work="$(mktemp -d)"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/voktimer"
program="$prefix/libexec/voktimer/VokTimer"
standin="$work/standin"
printf '%s\n' '#!/usr/bin/env bash' "touch '$work/started'" >"$standin"
chmod +x "$standin"
mkdir -p "$work/home"

# run <launcher|program> <folder> <arguments...>: leaves $work/stdout, $work/stderr, $work/rc.
run() {
  local who="$1" folder="$2"
  shift 2
  local rc=0
  if [[ "$who" == launcher ]]; then
    env -i PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_DIR="$folder" VOKTIMER_PROGRAM="$standin" \
      timeout 20 "$launcher" "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
  else
    (cd "$folder" && env -i PATH=/usr/bin:/bin HOME="$work/home" timeout 20 "$program" "$@") \
      >"$work/stdout" 2>"$work/stderr" || rc=$?
  fi
  echo "$rc" >"$work/rc"
}
snapshot() {
  (cd "$1" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort &&
    find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

header='Voks  Day    Date         Start     Duration'
printf -v log '%s\r\n' "$header" \
  '12    Tue   01/12/26   09:00:00   00:05:10' \
  '10       03/12/26   10:00          5' \
  '-30 refund' \
  '5 a call from the office' \
  'hush' \
  '2     Thu   31/12/26   23:59:30   00:01:10' \
  '1     Fri   01/01/27   00:00:00   00:00:20'
printf -v csv '%s\r\n' 'date,start,kind,seconds,units,line,file' \
  '2026-12-01,2026-12-01T09:00:00,timed,310,12,2,voklog.txt' \
  '2026-12-03,2026-12-03T10:00:00,entered,300,10,3,voklog.txt' \
  ',,undated,,-30,4,voklog.txt' \
  ',,undated,,5,5,voklog.txt' \
  '2026-12-31,2026-12-31T23:59:30,timed,70,2,7,voklog.txt' \
  '2027-01-01,2027-01-01T00:00:00,timed,20,1,8,voklog.txt'
printf -v november '%s\r\n' "$header" '20    Mon   02/11/26   10:00:00   00:10:00' \
  '-5 credit' '' 'Voks Used = 15'
printf -v october '%s\r\n' "$header" '400   Thu   01/10/26   09:00:00   03:20:00' '' 'Voks Used = 400'

for who in launcher program; do
  folder="$work/$who"
  rm -rf "$folder"
  mkdir -p "$folder/history"
  printf '%s' "$log" >"$folder/voklog.txt"
  printf '%s' "$november" >"$folder/history/voklog-2026-11-30.txt"
  printf '%s' "$november" >"$folder/voklog.old" # the last reset's, kept in both places
  printf '%s' "$october" >"$folder/history/voklog-2026-10-31.txt"
  before="$(snapshot "$folder")"

  run "$who" "$folder" --export
  [[ "$(cat "$work/rc")" == 0 && ! -s "$work/stderr" ]] ||
    fail "$who --export: exit $(cat "$work/rc"), '$(cat "$work/stderr")'"
  cmp -s "$work/stdout" <(printf '%s' "$csv") ||
    fail "$who --export printed $(cat -A "$work/stdout")"
  run "$who" "$folder" --status --json
  left="$(python3 -c 'import json,sys; print(json.load(sys.stdin)["voksLeft"])' <"$work/stdout")"
  run "$who" "$folder" --export
  python3 "$check" "$work/stdout" "voklog.txt=$((600 - left))" || fail "$who --export read back"

  run "$who" "$folder" start --history --export
  [[ "$(cat "$work/rc")" == 0 ]] || fail "$who --export --history: exit $(cat "$work/rc")"
  printf -v expected '%s\r\n' 'date,start,kind,seconds,units,line,file' \
    '2026-10-01,2026-10-01T09:00:00,timed,12000,400,2,history/voklog-2026-10-31.txt' \
    '2026-11-02,2026-11-02T10:00:00,timed,600,20,2,history/voklog-2026-11-30.txt' \
    ',,undated,,-5,3,history/voklog-2026-11-30.txt'
  cmp -s "$work/stdout" <(printf '%s%s' "$expected" "${csv#*$'\r\n'}") ||
    fail "$who --export --history printed $(cat -A "$work/stdout")"
  python3 "$check" "$work/stdout" "voklog.txt=$((600 - left))" \
    history/voklog-2026-10-31.txt=400 history/voklog-2026-11-30.txt=15 ||
    fail "$who --export --history read back"
  [[ "$(snapshot "$folder")" == "$before" ]] || fail "$who: the export changed the folder"
  [[ ! -e "$work/started" ]] || fail "$who: the program was started"

  # An old log from before history was kept comes first of all.
  printf '%s\r\n' "$header" '3     Wed   30/09/26   20:00:00   00:03:00' >"$folder/voklog.old"
  run "$who" "$folder" --export --history
  [[ "$(sed -n 2p "$work/stdout")" == $'2026-09-30,2026-09-30T20:00:00,timed,180,3,2,voklog.old\r' ]] ||
    fail "$who: the old log that is not kept: $(sed -n 2p "$work/stdout" | cat -A)"

  # Errors: the text on standard error, nothing on standard output, exit status 1.
  # name | how the folder is broken | arguments | stderr
  cases=(
    "missing log|rm voklog.txt|--export|File not found."
    "bad line|printf 'bad line\r\n' >>voklog.txt|--export|voklog.txt:9: 'bad' is not a valid integer value."
    "folder in the log's place|rm voklog.txt; mkdir voklog.txt|--export|I/O error 21."
    "bad line in a past period|printf 'nope x\r\n' >>history/voklog-2026-10-31.txt|--export --history|history/voklog-2026-10-31.txt:5: 'nope' is not a valid integer value."
    "history that is a file|rm -r history; printf x >history|--export --history|I/O error 20."
  )
  for entry in "${cases[@]}"; do
    IFS='|' read -r name breakage arguments err <<<"$entry"
    broken="$work/broken"
    rm -rf "$broken"
    cp -r "$folder" "$broken"
    (cd "$broken" && eval "$breakage")
    before="$(snapshot "$broken")"
    read -ra words <<<"$arguments"
    run "$who" "$broken" "${words[@]}"
    [[ "$(cat "$work/rc")" == 1 && ! -s "$work/stdout" && "$(cat "$work/stderr")" == "$err" ]] ||
      fail "$who, $name: exit $(cat "$work/rc"), said '$(cat "$work/stderr")', printed $(wc -c <"$work/stdout") bytes"
    [[ "$(snapshot "$broken")" == "$before" ]] || fail "$who, $name: the folder changed"
  done
  # Trouble in the past periods does not stop the export of the log alone.
  run "$who" "$broken" --export
  [[ "$(cat "$work/rc")" == 0 ]] || fail "$who: --export read more than the log"

  # A FIFO in the log's place must not hang the export: it is refused as no regular file.
  rm -rf "$broken"
  mkdir "$broken"
  mkfifo "$broken/voklog.txt"
  run "$who" "$broken" --export
  case "$(cat "$work/rc")" in
  1) [[ ! -s "$work/stdout" && -s "$work/stderr" ]] || fail "$who, FIFO: printed or said nothing" ;;
  *) fail "$who, FIFO: exit $(cat "$work/rc")" ;;
  esac
done

# Output that cannot be written is a failure.
for who in launcher program; do
  rc=0
  if [[ "$who" == launcher ]]; then
    VOKTIMER_DIR="$work/program" "$launcher" --export --history >/dev/full 2>"$work/stderr" || rc=$?
  else
    (cd "$work/program" && env -u DISPLAY "$program" --export) >/dev/full 2>"$work/stderr" || rc=$?
  fi
  [[ "$rc" == 1 && "$(cat "$work/stderr")" == "Disk full." ]] ||
    fail "$who --export to a full disk: exit $rc, '$(cat "$work/stderr")'"
done

# --help and the manual page describe both options.
run program "$work/program" --help
for option in --export --history; do
  grep -Eq "^ +$option " "$work/stdout" || fail "--help does not describe $option"
done
page="$(zcat "$prefix/share/man/man1/voktimer.1.gz")"
for option in '\-\-export' '\-\-history'; do
  grep -Fqx ".B $option" <<<"$page" || fail "the manual page does not describe $option"
done
echo "export test passed"
