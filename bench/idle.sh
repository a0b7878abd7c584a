#!/usr/bin/env bash
# The program at rest, against a bare Qt window that does nothing, measured in the same run, one
# after the other, on the same virtual screen (Xvfb, with a notification area from trayer): its
# share of one core (user + system time from /proc/<pid>/stat) and its wake-ups a second (the
# voluntary context switches of all its threads, from /proc/<pid>/task/*/status), first with the
# frame and the main window shown (the focus where the program puts it, on a button; then in the
# "Логин:" field, whose caret blinks), then hidden in the notification area by the main window's
# "Свернуть в трей" button. The bare window is measured empty and with a focused line edit.
#
#   bench/idle.sh [build dir]     (default build; needs sms-client, the simulator and
#                                  bench_bare_window built)
#   SMS_SIM_PORT   the simulator's port (default 8517)
#   IDLE_SETTLE    seconds after start before measuring (default 3)
#   IDLE_SECONDS   seconds measured in each state (default 10)
#   IDLE_RUNS      measurements of each, alternating (default 3); the median is printed
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. bench/simulator.sh
command -v trayer >/dev/null || { echo "install trayer (the notification area)" >&2; exit 1; }
trayer --edge top --align right --widthtype pixel --width 64 --height 24 >/dev/null 2>&1 &
tray_pid=$!
trap 'kill $tray_pid $sim_pid $xvfb_pid 2>/dev/null || true; wait $tray_pid $sim_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
dbus-run-session -- bash -c '
  client=$1 bare=$2 settle=$3 seconds=$4 runs=$5 work=$6
  cpu_ticks() { awk "{print \$14 + \$15}" /proc/$1/stat; }
  # Voluntary context switches per thread, "tid count" lines: a thread that ends (the thread
  # pool lets idle ones go) must not take its count out of the sum.
  switches() {
    for t in /proc/$1/task/*; do
      echo "${t##*/} $(awk "/^voluntary_ctxt_switches/ { print \$2 }" $t/status 2>/dev/null)"
    done | sort
  }
  # "share wake-ups" of process $1 over the measured span.
  measure() {
    local pid=$1 t0 s0 t1 s1 w
    t0=$(cpu_ticks $pid) s0=$(date +%s.%N)
    switches $pid >"$work/switches0"
    sleep "$seconds"
    t1=$(cpu_ticks $pid) s1=$(date +%s.%N)
    switches $pid >"$work/switches1"
    # Threads there at the end: what they did since the start, or since they began.
    w=$(join -a 2 -e 0 -o 2.2,1.2 "$work/switches0" "$work/switches1" | awk "{ n += \$1 - \$2 } END { print n + 0 }")
    awk -v t=$((t1 - t0)) -v w=$w -v hz=$(getconf CLK_TCK) -v a="$s0" -v b="$s1" \
      "BEGIN { printf \"%.2f %.1f\\n\", 100 * t / hz / (b - a), w / (b - a) }"
  }
  # The program: shown, then hidden in the notification area.
  run_client() {
    "$client" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    kill -0 $pid 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
    measure $pid >>"$work/shown"
    # The frame is centred on the 1280x800 screen; the main window sits 18, 42 pixels into the
    # frame, the "Логин:" field 74, 70 pixels into the main window and "Свернуть в трей" 536, 250.
    local frame
    frame=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -n1)
    eval "$(xdotool getwindowgeometry --shell "$frame")"
    xdotool mousemove $((X + 18 + 74)) $((Y + 42 + 70)) click 1 mousemove 0 0
    sleep 1
    measure $pid >>"$work/field"
    xdotool mousemove $((X + 18 + 536)) $((Y + 42 + 250)) click 1
    sleep 1
    [ "$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)" -le 1 ] ||
      { echo "the program did not hide" >&2; exit 1; }
    measure $pid >>"$work/hidden"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
  }
  run_bare() {
    "$bare" $1 >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    if [ -n "$1" ]; then # the line edit lies 20, 20 pixels into the window, 110 x 20
      local window
      window=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -n1)
      eval "$(xdotool getwindowgeometry --shell "$window")"
      xdotool mousemove $((X + 60)) $((Y + 30)) click 1 mousemove 0 0
      sleep 1
    fi
    measure $pid >>"$work/bare$1"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
  }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
  column() { awk -v c=$1 "{ print \$c }" "$2"; }
  report() {
    echo "$1: $(column 1 "$work/$2" | median) % of one core, $(column 2 "$work/$2" | median) wake-ups/s" \
      "(runs: $(column 1 "$work/$2" | paste -sd/) %; $(column 2 "$work/$2" | paste -sd/) /s)"
  }
  for i in $(seq "$runs"); do
    run_client
    run_bare
    run_bare edit
  done
  echo "at rest over ${seconds} s, median of $runs, load $(cut -d" " -f1 /proc/loadavg):"
  report "program shown, focus on a button" shown
  report "program shown, focus in a field" field
  report "program hidden in the notification area" hidden
  report "bare Qt window" bare
  report "bare Qt window, focus in a line edit" bareedit
' _ "$client" "$bare" "${IDLE_SETTLE:-3}" "${IDLE_SECONDS:-10}" "${IDLE_RUNS:-3}" "$work"
