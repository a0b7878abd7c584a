#!/usr/bin/env bash
# The program at rest: its share of one core while the frame and the main window are shown and
# nothing happens, read from /proc/<pid>/stat (user + system time) under Xvfb, against a bare Qt
# window running one empty 16 ms timer (the frame's follow timer at the platform's resolution),
# measured in the same run, one after the other, on the same virtual screen.
#
#   bench/idle.sh [build dir]     (default build; needs sms-client, the simulator and
#                                  bench_bare_window built)
#   SMS_SIM_PORT   the simulator's port (default 8517)
#   IDLE_SETTLE    seconds after start before measuring (default 3)
#   IDLE_SECONDS   seconds measured (default 15)
#   IDLE_RUNS      measurements of each, alternating (default 3); the median is printed
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. bench/simulator.sh
dbus-run-session -- bash -c '
  client=$1 bare=$2 settle=$3 seconds=$4 runs=$5 work=$6
  # Per cent of one core that the command uses at rest.
  idle_share() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    kill -0 $pid 2>/dev/null || { echo "$1 ended early" >&2; exit 1; }
    ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
    local before=$(ticks) start=$(date +%s.%N)
    sleep "$seconds"
    local after=$(ticks) end=$(date +%s.%N)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    awk -v t=$((after - before)) -v hz=$(getconf CLK_TCK) -v s="$start" -v e="$end" \
      "BEGIN { printf \"%.2f\\n\", 100 * t / hz / (e - s) }"
  }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  for i in $(seq "$runs"); do
    idle_share "$client" >>"$work/client"
    idle_share "$bare" --timer 16 >>"$work/bare"
  done
  echo "idle CPU, % of one core over ${seconds} s (median of $runs):" \
    "program $(median <"$work/client"), bare Qt window with a 16 ms timer $(median <"$work/bare")" \
    "(each run: program $(paste -sd/ "$work/client"), bare $(paste -sd/ "$work/bare"))"
' _ "$client" "$bare" "${IDLE_SETTLE:-3}" "${IDLE_SECONDS:-15}" "${IDLE_RUNS:-3}" "$work"
