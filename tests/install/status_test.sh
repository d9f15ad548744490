#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The status, help and version as whole processes: the installed launcher in its data folder
# and the program in its working folder, with no display. For each folder (idle, a live call
# whose lock this test holds, a call stopped with its entry offered, a call ended by SIGKILL, a
# bad line named by its file and number, no log, a bad record, a FIFO in a file's place, a plan
# file beside the log and a bad one, a live call's plan edited or broken mid-call, and the plan
# in words): the exact output, error text and exit status, and the folder
# left byte for byte as it was. A suspend is charged (a boot-time clock moved on in a time
# namespace), and a status polled while calls start and stop as fast as they can never fails
# and never counts a call twice. The
# launcher's options never make the data folder, seed ReadMe.txt or start the program; the
# manual page carries the version and every option.
set -euo pipefail
build_dir="$1" version="$2" holder="$3"

work="$(mktemp -d)"
holder_pid=""
cleanup() {
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/voktimer"
program="$prefix/libexec/voktimer/VokTimer"

# A program the launcher must not start here: it would leave a mark.
standin="$work/standin"
printf '%s\n' '#!/usr/bin/env bash' "touch '$work/started'" >"$standin"
chmod +x "$standin"
mkdir -p "$work/home"

# run <launcher|program> <folder> <arguments...>: with no display and only the environment
# given; leaves $work/stdout, $work/stderr and $work/rc.
run() {
  local who="$1" folder="$2"
  shift 2
  local rc=0
  if [[ "$who" == launcher ]]; then
    timeout 10 env -i PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_DIR="$folder" \
      VOKTIMER_PROGRAM="$standin" "$launcher" "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
  else
    (cd "$folder" && timeout 10 env -i PATH=/usr/bin:/bin HOME="$work/home" "$program" "$@") \
      >"$work/stdout" 2>"$work/stderr" || rc=$?
  fi
  echo "$rc" >"$work/rc"
}
# Every name under a folder with its kind, size, mode, times and bytes.
snapshot() {
  (cd "$1" && find . -printf '%p %y %s %m %T@ %C@\n' | LC_ALL=C sort &&
    find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
expect() { # expect <case> <stdout> <stderr> <exit status>
  [[ "$(cat "$work/stdout")" == "$2" ]] ||
    fail "$1: printed '$(cat "$work/stdout")', not '$2' (exit status $(cat "$work/rc"), said '$(cat "$work/stderr")')"
  [[ "$(cat "$work/stderr")" == "$3" ]] || fail "$1: said '$(cat "$work/stderr")', not '$3'"
  [[ "$(cat "$work/rc")" == "$4" ]] || fail "$1: exit status $(cat "$work/rc"), not $4"
}

header=$'Voks  Day    Date         Start     Duration\r\n'
log562="${header}38    Mon   14/12/26   09:00:00   00:19:00"$'\r\n'
# Starts a stand-in for a program timing a call in the folder, the call started 4.05 s ago:
# the figures below hold until 5 s (as_read_late allows for a slow start).
hold_call() {
  rm -f "$work/held" "$work/hold"
  mkfifo "$work/hold"
  (cd "$1" && exec "$holder" 4050 Daytime "${2:-running}" <"$work/hold" >"$work/held") &
  holder_pid=$!
  exec 5>"$work/hold"
  timeout 20 bash -c "until grep -q held '$work/held' 2>/dev/null; do sleep 0.01; done" ||
    fail "the stand-in did not take the lock"
}
let_go() {
  exec 5>&-
  wait "$holder_pid" || true
  holder_pid=""
}
# A call whose program was killed: its record and its lock file stay, the lock let go.
killed_call() {
  hold_call "$1"
  kill -KILL "$holder_pid"
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=""
  exec 5>&-
  [[ -e "$1/voklog.call" && -e "$1/voklog.call.lock" ]] || fail "the killed call left no record"
}

line562="562 Voks left (9:22)"
json562='{"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": null}'
live_line="560 Voks left (9:20), call 00:00:04 Daytime, next Vok in 0:56"
live_json='{"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": {"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", "voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": 56, "stopped": false, "source": "hand"}}'
stopped_line="560 Voks left (9:20), call 00:00:04 Daytime, stopped"
stopped_json='{"voksLeft": 562, "hoursMinutes": "9:22", "allowance": 600, "call": {"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", "voksUsed": 2, "voksLeftAfter": 560, "nextVokInSeconds": null, "stopped": true, "source": "hand"}}'

# A loaded machine may run the status a few seconds after the stand-in started its call: the
# same figures then, with the elapsed time and the countdown (to the end of a block of the
# seconds given, 60 by default) moved on together.
as_read_late() {
  local expected="$1" block="${2:-60}" seconds late
  for seconds in 5 6 7 8 9; do
    late="${expected/00:00:04/00:00:0$seconds}"
    late="${late/next Vok in 0:$((block - 4))/next Vok in 0:$((block - seconds))}"
    late="${late/\"elapsedSeconds\": 4,/\"elapsedSeconds\": $seconds,}"
    late="${late/\"nextVokInSeconds\": $((block - 4)),/\"nextVokInSeconds\": $((block - seconds)),}"
    if [[ "$(cat "$work/stdout")" == "$late" ]]; then
      echo "NOTE: the status ran ${seconds} s into the call" >&2
      printf '%s' "$late"
      return
    fi
  done
  printf '%s' "$expected"
}

# The plans: allowance 1000 in 30-second blocks (962 units buy 481 off-peak minutes), and one
# with a misspelt key.
plan1000=$'allowance = 1000\nwarn_below = 50\n[blocks]\nseconds = 30\n'
badplan=$'# mine\nalowance = 1000\n'
words1000="1000 Voks a period. Monday to Friday 08:00–18:00: 2 Voks per 30 seconds; otherwise 1 per 30 seconds. Every started block of 30 seconds is charged. Warning below 50 left."
# A call started under plan1000, 2 units after 4 s; the plan edited or broken meanwhile.
own_line="960 Voks left (8:00), call 00:00:04 Daytime, next Vok in 0:26"
own_json='{"voksLeft": 962, "hoursMinutes": "8:01", "allowance": 1000, "call": {"start": "2026-12-14T10:00:00", "elapsedSeconds": 4, "band": "Daytime", "voksUsed": 2, "voksLeftAfter": 960, "nextVokInSeconds": 26, "stopped": false, "source": "hand"}}'
words600="600 Voks a period. Monday to Friday 08:00–18:00: 2 Voks a minute; otherwise 1 a minute. Every started minute is charged. Warning below 10 left."

# name | log (562, bad: 562 and a bad line, oops: 562 and a bad fifth line, fifo, -: none; with
# +plan or +badplan, a plan beside it) | record (-: none; live; live+edit, live+break: the plan
# then replaced by allowance 300 or by badplan; stopped; killed; fifo; fifo-lock: a FIFO as the
# lock file and a record; or its text) | arguments | stdout | stderr | exit status
cases=(
  "idle|562|-|--status|$line562||0"
  "idle, JSON|562|-|--status --json|$json562||0"
  "live call|562|live|--status|$live_line||0"
  "live call, JSON|562|live|--json --status|$live_json||0"
  "stopped call|562|stopped|--status|$stopped_line||0"
  "stopped call, JSON|562|stopped|--status --json|$stopped_json||0"
  "call ended by SIGKILL|562|killed|--status|$line562||0"
  "FIFO log|fifo|-|--status||'voklog.txt' is not a regular file.|1"
  "FIFO record|562|fifo|--status --json||'voklog.call' is not a regular file.|1"
  "FIFO lock|562|fifo-lock|--status||'voklog.call.lock' is not a regular file.|1"
  "bad line|bad|live|--status||voklog.txt:3: 'bad' is not a valid integer value.|1"
  "bad fifth line|oops|-|--status||voklog.txt:5: 'oops' is not a valid integer value.|1"
  "bad fifth line, JSON|oops|-|--status --json||voklog.txt:5: 'oops' is not a valid integer value.|1"
  "live call, plan edited|562+plan|live+edit|--status|$own_line||0"
  "live call, plan edited, JSON|562+plan|live+edit|--status --json|$own_json||0"
  "live call, plan broken|562+plan|live+break|--status|$own_line||0"
  "live call, plan broken, JSON|562+plan|live+break|--status --json|$own_json||0"
  "missing log|-|-|--status --json||File not found.|1"
  "bad record|562|VokTimer call 1|--status||'voklog.call' is not a valid call record.|1"
  "own plan|562+plan|-|--status|962 Voks left (8:01)||0"
  "own plan, JSON|562+plan|-|--status --json|{\"voksLeft\": 962, \"hoursMinutes\": \"8:01\", \"allowance\": 1000, \"call\": null}||0"
  "bad plan|562+badplan|-|--status||vokplan.toml:2:1: unknown key \"alowance\"|1"
  "plan in words|562+plan|-|--plan|$words1000||0"
  "built-in plan in words|-|-|--plan|$words600||0"
  "bad plan in words|562+badplan|-|--plan --status||vokplan.toml:2:1: unknown key \"alowance\"|1"
)
for who in launcher program; do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name log record arguments out err status <<<"$entry"
    folder="$work/folder"
    rm -rf "$folder"
    mkdir "$folder"
    case "$log" in
    562*) printf '%s' "$log562" >"$folder/voklog.txt" ;;
    bad) printf '%sbad line\r\n' "$log562" >"$folder/voklog.txt" ;;
    oops) printf '%s\r\n-5 refund\r\noops x\r\n' "$log562" >"$folder/voklog.txt" ;;
    fifo) mkfifo "$folder/voklog.txt" ;;
    esac
    case "$log" in
    *+plan) printf '%s' "$plan1000" >"$folder/vokplan.toml" ;;
    *+badplan) printf '%s' "$badplan" >"$folder/vokplan.toml" ;;
    esac
    case "$record" in
    -) ;;
    live) hold_call "$folder" ;;
    live+edit)
      hold_call "$folder"
      printf 'allowance = 300\n' >"$folder/vokplan.toml"
      ;;
    live+break)
      hold_call "$folder"
      printf '%s' "$badplan" >"$folder/vokplan.toml"
      ;;
    stopped) hold_call "$folder" stopped ;;
    killed) killed_call "$folder" ;;
    fifo) mkfifo "$folder/voklog.call" ;;
    fifo-lock)
      killed_call "$folder"
      rm "$folder/voklog.call.lock"
      mkfifo "$folder/voklog.call.lock"
      ;;
    *) printf '%s\r\n' "$record" >"$folder/voklog.call" ;;
    esac
    before="$(snapshot "$folder")"
    read -ra words <<<"$arguments"
    run "$who" "$folder" "${words[@]}"
    [[ "$(cat "$work/rc")" != 124 ]] || fail "$who, $name: the status hung"
    [[ "$record" == live* || "$record" == stopped ]] && let_go
    block=60
    [[ "$log" == *+plan ]] && block=30
    [[ "$record" == live* ]] && out="$(as_read_late "$out" "$block")"
    expect "$who, $name" "$out" "$err" "$status"
    [[ "$(snapshot "$folder")" == "$before" ]] || [[ "$record" == live* || "$record" == stopped ]] ||
      fail "$who, $name: the folder changed"
    [[ ! -e "$work/started" ]] || fail "$who, $name: the program was started"
  done
done

# A live call's folder, compared before the stand-in lets go of it.
folder="$work/live"
mkdir "$folder"
printf '%s' "$log562" >"$folder/voklog.txt"
hold_call "$folder"
before="$(snapshot "$folder")"
run launcher "$folder" --status
run program "$folder" --status --json
[[ "$(snapshot "$folder")" == "$before" ]] || fail "a live call's folder changed"
let_go

# With a plan period the JSON carries the period and its pace, on a day fixed by faketime: 16
# December, day 16 of 31. 38 units dated the 14th leave 562, 35 a day, and last the period; 438
# by the 14th (27 a day) run out on the 22nd. The line is as without a period.
period_folder="$work/period"
mkdir "$period_folder"
printf '[period]\nstarts = 2026-12-01\n' >"$period_folder/vokplan.toml"
period_json() { # period_json <voksLeft> <hoursMinutes> <voksPerDayLeft> <runsOutOn>
  printf '{"voksLeft": %s, "hoursMinutes": "%s", "allowance": 600, "call": null, "period": {"first": "2026-12-01", "last": "2026-12-31", "day": 16, "days": 31, "voksPerDayLeft": %s, "runsOutOn": %s}}' "$@"
}
# The library itself, not the faketime wrapper: the wrapper keeps a semaphore named by its process
# id in /dev/shm, and one left there by a wrapper that was killed makes a later one of the same
# id refuse to run ("sem_open: File exists").
faketime_library="$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 | head -n 1)"
on_the_16th=(FAKETIME='2026-12-16 12:00:00' NO_FAKE_STAT=1 LD_PRELOAD="$faketime_library")
period_names=(slow fast)
period_logs=("$log562" "${log562}400    Thu   10/12/26   09:00:00   03:20:00"$'\r\n')
period_outs=("$(period_json 562 9:22 35 null)" "$(period_json 162 2:42 10 '"2026-12-22"')")
period_lines=("$line562" "162 Voks left (2:42)")
for who in launcher program; do
  for i in 0 1; do
    name="${period_names[i]}" log="${period_logs[i]}" out="${period_outs[i]}"
    line="${period_lines[i]}"
    printf '%s' "$log" >"$period_folder/voklog.txt"
    before="$(snapshot "$period_folder")"
    rc=0
    if [[ "$who" == launcher ]]; then
      timeout 10 env -i PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_DIR="$period_folder" \
        VOKTIMER_PROGRAM="$standin" "${on_the_16th[@]}" "$launcher" --status --json \
        >"$work/stdout" 2>"$work/stderr" || rc=$?
    else
      (cd "$period_folder" && timeout 10 env -i PATH=/usr/bin:/bin HOME="$work/home" \
        "${on_the_16th[@]}" "$program" --status --json) >"$work/stdout" \
        2>"$work/stderr" || rc=$?
    fi
    echo "$rc" >"$work/rc"
    expect "$who, period, $name" "$out" "" 0
    run "$who" "$period_folder" --status
    expect "$who, period line, $name" "$line" "" 0
    [[ "$(snapshot "$period_folder")" == "$before" ]] || fail "$who, period, $name: the folder changed"
  done
done

# A suspend is charged: in a time namespace whose boot-time clock is ten minutes ahead (and
# whose monotonic clock is not), the live call has run ten minutes longer.
if unshare --time --boottime 600 true 2>/dev/null; then
  hold_call "$folder"
  rc=0
  (cd "$folder" && unshare --time --boottime 600 "$program" --status) >"$work/stdout" || rc=$?
  let_go
  [[ $rc == 0 && "$(cat "$work/stdout")" == "540 Voks left (9:00), call 00:10:04 Daytime, next Vok in 0:56" ]] ||
    fail "a suspended call: exit $rc, '$(cat "$work/stdout")'"
else
  echo "no time namespace here (needs root): the suspend case is not run"
fi

# Calls start and stop as fast as they can while the status is polled: a call shown is never
# also in the log, and no poll fails. Call i starts at 10:00:00 plus i seconds, with i calls
# of 2 units before it in the log.
folder="$work/racing"
mkdir "$folder"
printf '%s' "$log562" >"$folder/voklog.txt"
(cd "$folder" && exec "$holder" --calls 1500 >"$work/calls") &
calls_pid=$!
polls=0
calls_seen=0
while kill -0 "$calls_pid" 2>/dev/null; do
  rc=0
  json="$(cd "$folder" && "$program" --status --json 2>"$work/stderr")" || rc=$?
  [[ $rc == 0 ]] || fail "a poll failed (exit $rc): $(cat "$work/stderr")"
  left="$(sed -E 's/^\{"voksLeft": (-?[0-9]+),.*/\1/' <<<"$json")"
  if [[ "$json" =~ \"start\":\ \"2026-12-14T10:([0-9]{2}):([0-9]{2})\" ]]; then
    i=$((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
    [[ $left == $((562 - 2 * i)) ]] || fail "call $i counted twice: $json"
    calls_seen=$((calls_seen + 1))
  else
    [[ "$json" == *'"call": null}' && $(((562 - left) % 2)) == 0 ]] || fail "a poll: $json"
  fi
  polls=$((polls + 1))
done
wait "$calls_pid" || fail "the racing calls failed"
[[ "$(cat "$work/calls")" == done ]] || fail "the racing calls did not finish"
[[ $(grep -c '^2 ' "$folder/voklog.txt") == 1500 ]] || fail "the racing calls were not all logged"
echo "racing calls: $polls polls, $calls_seen of them during a call"

# Help and version, alike from both.
mkdir "$work/empty"
run program "$work/empty" --help
help="$(cat "$work/stdout")"
for option in start min x --no-tray --status --json --plan --help --version; do
  grep -Eq "^ +$option " <<<"$help" || fail "--help does not describe $option"
done
for who in launcher program; do
  run "$who" "$work/empty" start --help
  expect "$who --help" "$help" "" 0
  run "$who" "$work/empty" --version
  expect "$who --version" "VokTimer $version" "" 0
done
[[ -z "$(ls -A "$work/empty")" ]] || fail "help or version wrote $(ls -A "$work/empty")"

# The launcher makes no data folder for its options, where it would for the program.
for arguments in "--help" "--version" "--status" "--status --json" "--plan"; do
  read -ra words <<<"$arguments"
  rm -rf "$work/home"
  mkdir "$work/home"
  env -i PATH=/usr/bin:/bin HOME="$work/home" VOKTIMER_PROGRAM="$standin" "$launcher" "${words[@]}" \
    >"$work/stdout" 2>"$work/stderr" && echo 0 >"$work/rc" || echo $? >"$work/rc"
  [[ -z "$(ls -A "$work/home")" ]] || fail "launcher $arguments made $(ls -A "$work/home")"
  [[ "$arguments" == --status* ]] && expect "launcher $arguments" "" "File not found." 1
  [[ ! -e "$work/started" ]] || fail "launcher $arguments started the program"
done

# Output that cannot be written is a failure, not a status.
folder="$work/full"
mkdir "$folder"
printf '%s' "$log562" >"$folder/voklog.txt"
for who in launcher program; do
  rc=0
  if [[ "$who" == launcher ]]; then
    VOKTIMER_DIR="$folder" "$launcher" --status >/dev/full 2>"$work/stderr" || rc=$?
  else
    (cd "$folder" && env -u DISPLAY "$program" --status) >/dev/full 2>"$work/stderr" || rc=$?
  fi
  [[ "$rc" == 1 && "$(cat "$work/stderr")" == "Disk full." ]] ||
    fail "$who to a full disk: exit $rc, '$(cat "$work/stderr")'"
done

# The manual page: this version, and every option.
page="$(zcat "$prefix/share/man/man1/voktimer.1.gz")"
grep -q "^\.TH VOKTIMER 1 .*\"VokTimer $version\"" <<<"$page" || fail "the manual page's version"
for option in start min x '\-\-status' '\-\-json' '\-\-plan' '\-\-help' '\-\-version'; do
  grep -Fqx ".B $option" <<<"$page" || fail "the manual page does not describe $option"
done
echo "status test passed"
