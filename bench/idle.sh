#!/usr/bin/env bash
# The program at rest: its share of one core while the frame and the main window are shown and
# nothing happens, read from /proc/<pid>/stat (user + system time) under Xvfb.
#
#   bench/idle.sh [build dir]     (default build; needs sms-client and the simulator built)
#   SMS_SIM_PORT   the simulator's port (default 8517)
#   IDLE_SETTLE    seconds after start before measuring (default 3)
#   IDLE_SECONDS   seconds measured (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
client=$PWD/$build/src/app/sms-client
sim=$PWD/$build/tools/service-sim/sms-service-sim
[ -x "$client" ] && [ -x "$sim" ] || { echo "build sms-client and sms-service-sim first" >&2; exit 1; }
. bench/simulator.sh
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  client=$1 settle=$2 seconds=$3
  "$client" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  kill -0 $pid 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
  before=$(ticks); start=$(date +%s.%N)
  sleep "$seconds"
  after=$(ticks); end=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz=$hz -v s="$start" -v e="$end" \
    "BEGIN { printf \"idle CPU: %.2f %% of one core over %.1f s\\n\", 100 * t / hz / (e - s), e - s }"
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
' _ "$client" "${IDLE_SETTLE:-3}" "${IDLE_SECONDS:-15}"
