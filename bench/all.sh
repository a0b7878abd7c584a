#!/usr/bin/env bash
# Every speed figure in one run, one program after the other on this machine: DEFLATE, PNG load
# (time and peak memory), blending, list filling, idle and start-up, each side by side with its
# reference. Prints the ratio tables (ours ÷ reference, CPU-time medians of interleaved
# repetitions on one pinned core) and keeps the raw results.
#
#   bench/all.sh [build dir]     (default build-rel, a Release build with the benchmarks, the
#                                 program, the simulator, bench_bare_window and
#                                 bench_start_watch built)
#   BENCH_CORE   the core the benchmark programs are pinned to (default 6)
#   BENCH_REPS   repetitions of each benchmark (default 9)
#   BENCH_OUT    where the results are kept (default <build dir>/bench/all)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-rel}" && pwd)
core=${BENCH_CORE:-6}
reps=${BENCH_REPS:-9}
out=${BENCH_OUT:-$build/bench/all}
mkdir -p "$out"
ratios() { bench/ratios.py --cpu "$@"; }
load() { cut -d" " -f1 /proc/loadavg; }
# run <program> <json name> [google benchmark options]
run() {
  local program=$1 name=$2
  shift 2
  taskset -c "$core" "$build/bench/$program" --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >"$out/$name.txt"
}

echo "# All benchmarks in one run, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(git rev-parse --short HEAD)"
echo

echo "## DEFLATE (load $(load))"
run bench_inflate inflate --benchmark_min_time=0.05
echo "One buffer:"
ratios "$out/inflate.json" Own Zlib Libdeflate
echo
echo "Streaming (the PNG reader's form):"
ratios "$out/inflate.json" OwnStreaming Zlib Libdeflate
echo

echo "## PNG load (load $(load))"
echo "Inputs 0, 1, ...: $(sed -n '/kNames\[kSamples\]/,/};/p' bench/imaging_png.cpp | grep -o '"[^"]*"' | tr -d '"' | paste -sd' ')"
echo "Goal through zlib: ≤ 0.8 x libpng on every input, the palette photo, the synthetic RGBA z6, the"
echo "16-bit RGBA photo and the two screenshots (8-12) included."
run bench_imaging_png png --benchmark_filter='PngLoad' --benchmark_min_time=0.05
echo "The suite's reader through zlib, with the built-in decoder, and the program's own path (the"
echo "GDI+ stand-in present), each ÷ libpng:"
for side in BM_PngLoadSuiteReader BM_PngLoadSuiteReaderOwnDeflate BM_PngLoadProgram; do
  echo
  echo "$side:"
  ratios "$out/png.json" "$side" BM_PngLoadLibpng
done
echo

echo "## PNG load, peak memory of one 16-Mpixel load in a process of its own (load $(load))"
echo "Goal: the program's default path ≤ 1.1 x libpng from the file's bytes in memory."
[ -f "$out/photo16.png" ] || convert bench/data/photo.jpg -resize 4096x4096! -depth 16 PNG48:"$out/photo16.png"
[ -f "$out/photo32.png" ] || convert bench/data/photo.jpg -resize 4096x4096! -alpha set -channel A \
  -fx 'i/w' +channel PNG32:"$out/photo32.png"
QT_QPA_PLATFORM=offscreen python3 - "$build/bench/bench_png_peak" "$out/photo16.png" "$out/photo32.png" <<'EOF'
import os, subprocess, sys

# The maximum resident set of one run, from a child of our own (the median of three).
def peak_mb(args):
    peaks = []
    for _ in range(3):
        pid = os.fork()
        if pid == 0:
            quiet = os.open(os.devnull, os.O_WRONLY)
            os.dup2(quiet, 1)
            os.dup2(quiet, 2)
            os.execv(args[0], args)
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit(f"{' '.join(args)} failed; run it by hand to see why")
        peaks.append(usage.ru_maxrss / 1024)
    return sorted(peaks)[1]

program = sys.argv[1]
for picture in sys.argv[2:]:
    ours, reference = peak_mb([program, picture, "program"]), peak_mb([program, picture, "libpng"])
    print(f"- {os.path.basename(picture)}: program {ours:.1f} MB, libpng {reference:.1f} MB: {ours / reference:.2f}")
EOF
echo

echo "## Blend ÷ QPainter drawImage (load $(load))"
run bench_blend blend --benchmark_filter='(QPainter|Render|BlendToDestination_(Host|DC)).*(1920|256/)'
for side in BM_BlendToDestination_Host BM_BlendToDestination_DC BM_Render_AlphaBlend; do
  echo
  echo "$side (source 0 soft, 1 opaque, 2 mixed, 3 sheet):"
  ratios "$out/blend.json" "$side" BM_QPainter_DrawImage
done
echo

echo "## Lists, CPU time until painted, median (load $(load))"
QT_QPA_PLATFORM=offscreen taskset -c "$core" "$build/bench/bench_list_fill" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.01 \
  --benchmark_out="$out/lists.json" --benchmark_out_format=json >"$out/lists.txt"
python3 - "$out/lists.json" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(f"- {b['run_name']}: {b['cpu_time']:.1f} {b['time_unit']}")
EOF
echo

echo "## Idle (load $(load))"
bench/idle.sh "$build"
echo

echo "## Start-up: the frame mapped, the main window mapped, the program quiet, each ÷ the bare"
echo "window's first map (goals: main window ≤ 1.5, quiet ≤ 2.0)"
for screen in 1280x800 1920x1080 3840x2160; do
  BENCH_SCREEN=$screen START_RUNS=${START_RUNS:-11} bench/start.sh "$build"
done
