#!/usr/bin/env python3
"""Runs two builds of bench_micro in turn and prints their figures side by side.

    compare_micro.py BEFORE/bench_micro AFTER/bench_micro [--filter REGEX] [--rounds 3]

Each round runs both programs once (five repetitions each), taking turns, so a
busy machine slows both alike; the figure shown is the median over the rounds
of each run's median CPU time.
"""
import argparse
import json
import statistics
import subprocess


def medians(program, pattern):
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_filter=" + pattern,
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    figures = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
            figures[entry["run_name"]] = entry["cpu_time"] * unit
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()

    runs = {"before": [], "after": []}
    for _ in range(args.rounds):
        runs["before"].append(medians(args.before, args.filter))
        runs["after"].append(medians(args.after, args.filter))

    names = [name for name in runs["before"][0] if name in runs["after"][0]]
    print("%-28s %12s %12s %8s" % ("benchmark (CPU time)", "before", "after", "ratio"))
    for name in names:
        before = statistics.median(run[name] for run in runs["before"])
        after = statistics.median(run[name] for run in runs["after"])
        print("%-28s %10.2f µs %10.2f µs %7.2fx" % (name, before, after, after / before))


if __name__ == "__main__":
    main()
