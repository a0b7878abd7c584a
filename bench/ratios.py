#!/usr/bin/env python3
"""Prints time ratios from a Google Benchmark JSON file whose benchmarks are named
<side>/<input>: each side's median time over the first side's for every input.
Usage: ratios.py [--cpu] results.json Own Zlib Libdeflate
--cpu compares CPU times instead of wall-clock ones: on a loaded machine a pinned benchmark also
waits for the other processes on its core, which its CPU time leaves out."""
import json
import re
import sys

args = sys.argv[1:]
clock = "real_time"
if args and args[0] == "--cpu":
    clock = "cpu_time"
    args = args[1:]
results = json.load(open(args[0]))["benchmarks"]
sides = args[1:]
times = {}
for b in results:
    if b.get("aggregate_name", "median") != "median":
        continue
    side, _, name = b["run_name"].partition("/")
    times.setdefault(name, {})[side] = b[clock]
ours = sides[0]
print("| input | " + " | ".join(f"{ours} / {s}" for s in sides[1:]) + " |")
print("|---|" + "---|" * (len(sides) - 1))
def natural(name):
    # Interleaved runs come in random order; list the inputs as the benchmark declares them.
    return [int(p) if p.isdigit() else p for p in re.split(r"(\d+)", name)]


for name, t in sorted(times.items(), key=lambda item: natural(item[0])):
    if ours not in t:
        continue
    cells = [f"{t[ours] / t[s]:.2f}" if s in t else "-" for s in sides[1:]]
    print(f"| {name} | " + " | ".join(cells) + " |")
