#!/usr/bin/env bash
# Start-up time under Xvfb with the simulator on loopback, the program against a bare Qt Widgets
# window. bench_start_watch launches each and reports, in milliseconds from the launch: the first
# window mapped (the program's frame; the X server's MapNotify on the root window), the main
# window mapped (the window named "Form1"), and the program quiet: the end of its last run of CPU
# time before a second with none on any of its threads (the update check answered, everything
# drawn). Prints the median of each and their ratios to the bare window's first map.
#
#   bench/start.sh [build dir]    (default build; needs sms-client, the simulator,
#                                  bench_bare_window and bench_start_watch built)
#   SMS_SIM_PORT   the simulator's port (default 8517)
#   START_RUNS     runs of each (default 9)
#   START_COMPARE  another build dir whose program is timed in the same run, alternating with the
#                  others (the saving of one change: this build against that one)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. bench/simulator.sh
watch=$build/bench/bench_start_watch
[ -x "$watch" ] || { echo "build bench_start_watch first (needs libxcb1-dev)" >&2; exit 1; }
other=""
if [ -n "${START_COMPARE:-}" ]; then
  other=$(cd "$START_COMPARE" && pwd)/src/app/sms-client
  [ -x "$other" ] || { echo "build $other first" >&2; exit 1; }
fi
dbus-run-session -- bash -c '
  client=$1 bare=$2 runs=$3 work=$4 other=$5 watch=$6
  # One start: "<first map> <main window map> <quiet> <resident MB>" appended to the file.
  timed() {
    local out=$1
    shift
    sleep 0.3 # the previous program is gone and the machine settled
    "$watch" "$@" >>"$out" || { echo "the start of $* did not complete: $(tail -n1 "$out")" >&2; exit 1; }
  }
  for i in $(seq "$runs"); do
    timed "$work/bare" -- "$bare"
    timed "$work/client" --title Form1 -- "$client"
    [ -z "$other" ] || timed "$work/other" --title Form1 -- "$other"
  done
  # median <file> <column>
  median() { awk -v c=$2 "{ print \$c }" "$1" | sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  report() {
    local f=$1 b=$(median "$work/bare" 1)
    awk -v b=$b -v m1=$(median $f 1) -v m2=$(median $f 2) -v q=$(median $f 3) -v r=$(median $f 4) \
      "BEGIN { printf \"frame mapped %d ms (%.2f), main window mapped %d ms (%.2f), quiet %d ms (%.2f); resident set %d MB\\n\", m1, m1 / b, m2, m2 / b, q, q / b, r }"
  }
  awk -v s="$(xdpyinfo 2>/dev/null | awk "/dimensions:/ { print \$2 }")" -v l="$(cut -d" " -f1 /proc/loadavg)" \
    -v b=$(median "$work/bare" 1) -v bq=$(median "$work/bare" 3) -v br=$(median "$work/bare" 4) -v n=$runs \
    "BEGIN { printf \"screen %s, load %s, median of %d: bare Qt window mapped %d ms (quiet %d ms, %d MB)\\n\", s, l, n, b, bq, br }"
  echo "  program: $(report "$work/client")"
  [ -z "$other" ] || echo "  program of $other: $(report "$work/other")"
' _ "$client" "$bare" "${START_RUNS:-9}" "$work" "$other" "$watch"
