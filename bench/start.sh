#!/usr/bin/env bash
# Start-up time: from launch to the first top-level window mapped (the X server's MapNotify,
# watched on the root window), for the program against a bare Qt Widgets window, under Xvfb with
# the simulator on loopback. Prints the median of each and their ratio.
#
#   bench/start.sh [build dir]    (default build; needs sms-client, the simulator and
#                                  bench_bare_window built)
#   SMS_SIM_PORT   the simulator's port (default 8517)
#   START_RUNS     runs of each (default 9)
#   START_COMPARE  another build dir whose program is timed in the same run, alternating with the
#                  others (the saving of one change: this build against that one)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. bench/simulator.sh
other=""
if [ -n "${START_COMPARE:-}" ]; then
  other=$(cd "$START_COMPARE" && pwd)/src/app/sms-client
  [ -x "$other" ] || { echo "build $other first" >&2; exit 1; }
fi
dbus-run-session -- bash -c '
  client=$1 bare=$2 runs=$3 work=$4 other=$5
  # Milliseconds from launch to the first MapNotify of a child of the root window. The watcher
  # writes into a pipe that is read line by line as it comes, and the clock is the shell'"'"'s own:
  # no process starts while a program is timed. (Polling a file for the line, a grep every
  # millisecond, loaded the machine under test and added tens of milliseconds to both programs.)
  time_to_map() {
    local events=$work/events
    rm -f "$events"
    mkfifo "$events"
    xev -root -event substructure >"$events" 2>"$work/xev.err" &
    local watcher=$!
    exec 3<"$events"
    sleep 0.3 # the watcher is listening
    local start=${EPOCHREALTIME/./}
    "$1" >/dev/null 2>&1 3<&- &
    local pid=$!
    local deadline=$((start + 30000000)) line mapped=""
    while IFS= read -r -t 30 line <&3; do
      if [[ $line == MapNotify* ]]; then
        mapped=1
        break
      fi
      [ "${EPOCHREALTIME/./}" -lt $deadline ] || break
    done
    local end=${EPOCHREALTIME/./}
    # The resident set half a second after the window showed.
    sleep 0.5
    awk "/^VmRSS/ { print int(\$2 / 1024) }" /proc/$pid/status >>"$rss_file" 2>/dev/null || true
    kill $pid $watcher 2>/dev/null || true
    wait $pid $watcher 2>/dev/null || true
    exec 3<&-
    if [ -z "$mapped" ]; then
      echo "no window mapped within 30 s" >&2
      cat "$work/xev.err" >&2
      exit 1
    fi
    echo $(((end - start) / 1000))
  }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  for i in $(seq "$runs"); do
    rss_file=$work/bare.rss time_to_map "$bare" >>"$work/bare"
    rss_file=$work/client.rss time_to_map "$client" >>"$work/client"
    [ -z "$other" ] || rss_file=$work/other.rss time_to_map "$other" >>"$work/other"
  done
  b=$(median <"$work/bare"); c=$(median <"$work/client")
  awk -v b=$b -v c=$c -v s="$(xdpyinfo 2>/dev/null | awk "/dimensions:/ { print \$2 }")" \
    -v rc=$(median <"$work/client.rss") -v rb=$(median <"$work/bare.rss") \
    -v l="$(cut -d" " -f1 /proc/loadavg)" \
    "BEGIN { printf \"screen %s, load %s: start to first window mapped: program %d ms, bare Qt window %d ms, ratio %.2f; resident set %d MB, bare %d MB\\n\", s, l, c, b, c / b, rc, rb }"
  [ -z "$other" ] || echo "the program of $other: $(median <"$work/other") ms, ratio $(awk -v b=$b -v o=$(median <"$work/other") "BEGIN { printf \"%.2f\", o / b }")"
' _ "$client" "$bare" "${START_RUNS:-9}" "$work" "$other"
