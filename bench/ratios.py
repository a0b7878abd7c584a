#!/usr/bin/env python3
"""Prints time ratios from a Google Benchmark JSON file whose benchmarks are named
<side>/<input>: each side's median time over the first side's for every input.
Usage: ratios.py results.json Own Zlib Libdeflate"""
import json
import sys

results = json.load(open(sys.argv[1]))["benchmarks"]
sides = sys.argv[2:]
times = {}
for b in results:
    if b.get("aggregate_name", "median") != "median":
        continue
    side, _, name = b["run_name"].partition("/")
    times.setdefault(name, {})[side] = b["real_time"]
ours = sides[0]
print("| input | " + " | ".join(f"{ours} / {s}" for s in sides[1:]) + " |")
print("|---|" + "---|" * (len(sides) - 1))
for name, t in times.items():
    if ours not in t:
        continue
    cells = [f"{t[ours] / t[s]:.2f}" if s in t else "-" for s in sides[1:]]
    print(f"| {name} | " + " | ".join(cells) + " |")
