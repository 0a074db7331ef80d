#!/usr/bin/python3
"""Starts Korvalo on stored weeks far beyond any school's and prints, for each,
the time from start to the first frame, the peak resident memory and the time
from asking it to quit (SIGTERM, as a session end does) to its exit:

- a normal week, 5 days of 12 items (for comparison);
- the same week with a Monday of 2 000 and of 100 000 items (Monday is the day
  shown at start);
- the same week whose first Monday title is 50 MB long (25 M Cyrillic letters).

It runs the programs the way bench/run_bench.py does (offscreen, private
session bus, stand-in notification server, the preloaded first-frame probe)
and takes the median of the runs. A run that shows no first frame within the
time limit, or does not quit within it, is reported as such and ended.

  run_huge_week.py BUILD_DIR [--runs 3] [--korvalo PATH] [--limit 120]

BUILD_DIR is the bench tree (bench/run.sh builds it in build-bench); --korvalo
measures another build of the program with the same probe and weeks.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_bench import Environment, Probe, load_average  # noqa: E402

CASES = [
    ("normal week (5 x 12 items)", [12]),
    ("Monday of 2 000 items", [12, 2000]),
    ("Monday of 100 000 items", [12, 100000]),
    ("first title of 50 MB", [12, 12, 25 * 1024 * 1024]),
]


def write_week(env, arguments):
    path = os.path.join(env.env["XDG_CONFIG_HOME"], "korvalo", "korvalo.ini")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([os.path.join(env.build, "micro", "bench_write_week"), path] + [str(a) for a in arguments],
                   env=env.env, check=True)
    return os.path.getsize(path)


def run_once(env, korvalo, limit):
    """(ms to first frame or None, ms to quit or None, peak RSS in MB)"""
    probe = Probe(env, "run")
    started = time.monotonic_ns()
    process = subprocess.Popen([korvalo], env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = quit_ms = None
    try:
        frame = probe.wait_for("first-frame", process, timeout=limit)
        first = (frame[0] - started) / 1e6
    except RuntimeError:
        pass
    asked = time.monotonic()
    process.send_signal(signal.SIGTERM)
    deadline = asked + limit
    status = usage = None
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            quit_ms = (time.monotonic() - asked) * 1000
            break
        time.sleep(0.005)
    if quit_ms is None:
        process.kill()
        _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return first, quit_ms, usage.ru_maxrss / 1024.0


def show(values, unit, limit_ms=None):
    done = [v for v in values if v is not None]
    if not done:
        return "none within %d s" % (limit_ms / 1000) if limit_ms else "-"
    text = "%.0f %s" % (statistics.median(done), unit)
    missing = len(values) - len(done)
    return text + (" (%d runs: none within %d s)" % (missing, limit_ms / 1000) if missing else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--korvalo", help="the program to measure (default: the bench tree's)")
    parser.add_argument("--limit", type=float, default=120, help="seconds to wait for a first frame, and to quit")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    korvalo = os.path.abspath(args.korvalo or os.path.join(build, "korvalo", "src", "app", "korvalo"))

    print("Korvalo on huge weeks, %s, %s, %d CPUs, load average at start %s"
          % (korvalo, time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), os.cpu_count(), load_average()))
    env = Environment(build)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    rows = []
    try:
        env.start_services()
        for label, arguments in CASES:
            size = write_week(env, arguments)
            runs = [run_once(env, korvalo, args.limit) for _ in range(args.runs)]
            rows.append((label, size, runs))
    finally:
        env.close()

    limit_ms = args.limit * 1000
    print()
    print("%-30s %10s %22s %16s %22s" % ("stored week", "file", "start to first frame", "peak RSS", "quit (SIGTERM to exit)"))
    print("-" * 104)
    for label, size, runs in rows:
        print("%-30s %7.1f MB %22s %16s %22s" % (
            label, size / 1e6, show([r[0] for r in runs], "ms", limit_ms),
            "%.1f MB" % statistics.median(r[2] for r in runs), show([r[1] for r in runs], "ms", limit_ms)))
    print()
    for label, _, runs in rows:
        print("%s runs (first frame ms / quit ms / MB): %s" % (label, ", ".join(
            "%s/%s/%.0f" % ("-" if f is None else "%.0f" % f, "-" if q is None else "%.0f" % q, m) for f, q, m in runs)))
    for note in env.notes:
        print("note: " + note)
    print("load average at end %s" % load_average())


if __name__ == "__main__":
    sys.exit(main())
