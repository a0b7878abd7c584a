# Sourced by bench/idle.sh and bench/start.sh with $build set: finds the program ($client), the
# bare reference window ($bare) and the service simulator ($sim) in that build, starts the
# simulator on 127.0.0.1:${SMS_SIM_PORT:-8517} with a work folder ($work, removed on exit), points
# the program at it and gives the program a fresh profile and its own previous-instance lock, and
# starts a virtual screen of its own ($DISPLAY), ${BENCH_SCREEN:-1280x800} pixels. The server picks a free display number itself
# (xvfb-run's guess from lock files races with other screens starting at the same time) and does
# not reset when its last client leaves: between two timed runs it would refuse connections.
build=$(cd "$build" && pwd)
client=$build/src/app/sms-client
bare=$build/bench/bench_bare_window
sim=$build/tools/service-sim/sms-service-sim
for f in "$client" "$bare" "$sim"; do
  [ -x "$f" ] || { echo "build $(basename "$f") first" >&2; exit 1; }
done
work=$(mktemp -d /tmp/sms-bench-XXXXXX)
"$sim" --port "${SMS_SIM_PORT:-8517}" --bind 127.0.0.1 --account demo:demo:100 >"$work/sim.out" 2>&1 &
sim_pid=$!
Xvfb -displayfd 3 -screen 0 "${BENCH_SCREEN:-1280x800}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
trap 'kill $sim_pid $xvfb_pid 2>/dev/null || true; wait $sim_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/sim.out" 2>/dev/null && break
  sleep 0.1
done
SMS_SERVICE_URL=$(sed -n 's/^listening on //p' "$work/sim.out" | head -n1)
[ -n "$SMS_SERVICE_URL" ] || { echo "the simulator did not start (port taken? set SMS_SIM_PORT)" >&2; exit 1; }
export SMS_SERVICE_URL HOME=$work XDG_RUNTIME_DIR=$work
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "the virtual screen did not start: $(cat "$work/xvfb.out")" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
