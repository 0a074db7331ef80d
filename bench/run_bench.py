#!/usr/bin/python3
"""Measures Korvalo against bare Qt Quick programs built in the same tree and
prints one table of figures with their goals.

Every figure is a ratio of two programs measured in the same run, one run of
each in turn, so the machine's load weighs on both alike:
- start-up to the first frame and peak memory: korvalo (with a settings file
  holding a full week) against a bare Controls window;
- CPU time of a tracked day, window shown and window hidden: `korvalo --demo`
  against a bare window animating the same ring, with the wake-ups of each
  (voluntary context switches of all its threads, from /proc: a thread that
  went to sleep and was woken again);
- one `korvalo --status --format waybar` call (a panel's poll) against
  starting /bin/true, for information;
- a longer run of `korvalo --demo` with the window hidden: its wake-ups per
  second and the live status's D-Bus calls per minute, counted by the
  stand-in notification server. These have absolute goals: the one-second
  tick is the floor of the wake-ups, and the live status needs replacing only
  once a minute.

Everything runs offscreen on a private session bus with a stand-in
notification server and a PulseAudio null sink, in a throw-away home, on a
Monday morning made by libfaketime (what the editor shows on today's tab
depends on the weekday), with a fontconfig cache of its own built before the
first run: a stale system cache has every program rescan every font.

The start-up is also counted in instructions under callgrind, which a busy
machine does not change, and the first screen is saved and hashed, so a
change meant to make the start cheaper can show it draws the same pixels.
A preloaded probe (bench/probe) reports the first frame and hides windows, so
no program carries code of its own for being measured.

  run_bench.py BUILD_DIR [--runs 15] [--cpu-seconds 30] [--cpu-rounds 2]
                        [--skip-instructions] [--screenshot-only] [--korvalo PROGRAM]
"""
import argparse
import hashlib
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = os.path.join(REPO, "tests", "platform", "peers")
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# Before the first bell of the bench week's Monday (08:30), in a zone without
# summer time.
SCHOOL_DAY = {"TZ": "Europe/Moscow", "FAKETIME": "@2026-12-14 07:30:00"}


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class Environment:
    """A private home, session bus, notification server and audio sink."""

    def __init__(self, build):
        self.build = build
        self.root = tempfile.mkdtemp(prefix="korvalo-bench-")
        self.processes = []
        runtime = os.path.join(self.root, "run")
        os.makedirs(runtime, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self.root, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "offscreen",
            "LANG": "C.UTF-8",
            # No system bus: logind is missing, as on many small systems.
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(self.root, "no-system-bus"),
        }
        for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[key], exist_ok=True)
        self.notes = []
        self.preloads = []
        if os.path.exists(FAKETIME_LIB):
            self.preloads.append(FAKETIME_LIB)
            # Files keep their real times, or fontconfig takes its cache for stale.
            self.env.update(SCHOOL_DAY, FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1")
        else:
            self.notes.append("libfaketime is missing: the measured screen depends on today's weekday")
        self.private_font_cache()

    def private_font_cache(self):
        """The system's fontconfig configuration (and with it the user's),
        with a cache folder of its own in front, filled before any run."""
        cache = os.path.join(self.root, "fontconfig-cache")
        config = os.path.join(self.root, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                    '<fontconfig>\n  <cachedir>%s</cachedir>\n'
                    '  <include ignore_missing="no">/etc/fonts/fonts.conf</include>\n</fontconfig>\n' % cache)
        self.env["FONTCONFIG_FILE"] = config
        if subprocess.run(["fc-cache"], env=self.env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.notes.append("fc-cache failed: every run may rescan the fonts")

    def start_services(self):
        bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + os.path.join(PEERS, "private-bus.conf"), "--nofork",
             "--print-address=1"], stdout=subprocess.PIPE, text=True, env=self.env)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

        self.notify_log = os.path.join(self.root, "notifications.jsonl")
        server = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(PEERS, "notification_server.py"), self.notify_log],
            stdout=subprocess.PIPE, text=True, env=self.env)
        self.processes.append(server)
        if server.stdout.readline().strip() != "ready":
            self.notes.append("the stand-in notification server did not start")

        self.pulse = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
             "--load=module-native-protocol-unix auth-anonymous=1",
             "--load=module-null-sink sink_name=nullsink"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        self.processes.append(self.pulse)
        for _ in range(50):
            if subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        else:
            self.notes.append("PulseAudio did not start; the keep-alive audio ran without a server")
            self.pulse = None

    def write_week(self, items_per_day):
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "korvalo", "korvalo.ini")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([os.path.join(self.build, "micro", "bench_write_week"), path, str(items_per_day)],
                       env=self.env, check=True)
        return path

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        subprocess.run(["rm", "-rf", self.root])


class Probe:
    """The preloaded probe's report file for one program run."""

    def __init__(self, env, mode, extra=None):
        fd, self.path = tempfile.mkstemp(prefix="probe-", dir=env.root)
        os.close(fd)
        preload = [os.path.join(env.build, "probe", "libbench_probe.so")] + env.preloads
        self.env = dict(env.env, LD_PRELOAD=" ".join(preload), BENCH_PROBE_OUT=self.path, BENCH_PROBE_MODE=mode,
                        **(extra or {}))

    def events(self):
        found = {}
        with open(self.path) as f:
            for line in f:
                parts = line.split()
                if parts:
                    found[parts[0]] = [int(p) for p in parts[1:]]
        return found

    def wait_for(self, event, process, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.events()
            if event in found:
                return found[event]
            if process.poll() is not None:
                raise RuntimeError("the program ended (status %s) before '%s'" % (process.returncode, event))
            time.sleep(0.05)
        raise RuntimeError("no '%s' within %d s" % (event, timeout))


# ---- start-up and memory

def start_once(env, command):
    probe = Probe(env, "first-frame")
    started = time.monotonic_ns()
    process = subprocess.Popen(command, env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    stderr = process.stderr.read().decode(errors="replace")
    frame = probe.events().get("first-frame")
    if process.returncode != 0 or not frame:
        raise RuntimeError("%s: no first frame (status %d): %s" % (command[0], process.returncode, stderr[-500:]))
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000.0
    return (frame[0] - started) / 1e6, usage.ru_maxrss / 1024.0, cpu_ms


def measure_start(env, programs, runs):
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    for name, command in programs.items():  # warm the file cache, discarded
        start_once(env, command)
        start_once(env, command)
    names = list(programs)
    for run in range(runs):
        order = names if run % 2 == 0 else list(reversed(names))
        for name in order:
            ms, peak, cpu_ms = start_once(env, programs[name])
            times[name].append(ms)
            rss[name].append(peak)
            cpu[name].append(cpu_ms)
    return times, rss, cpu


def instructions_once(env, command):
    """Instructions from the start to the first frame, all threads, counted by
    callgrind: the same program on the same input counts the same however
    busy the machine is."""
    probe = Probe(env, "first-frame")
    out = probe.path + ".callgrind"
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                            env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if "first-frame" not in probe.events():
        raise RuntimeError("%s under callgrind: no first frame (status %d): %s"
                           % (command[0], result.returncode, result.stderr.decode(errors="replace")[-500:]))
    with open(out) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + out)


def measure_instructions(env, programs, runs):
    return {name: [instructions_once(env, command) for _ in range(runs)] for name, command in programs.items()}


def screenshot(env, command, path):
    """The first screen as drawn, saved as PNG; returns the SHA-256 of the file."""
    probe = Probe(env, "screenshot", {"BENCH_PROBE_SCREENSHOT": path})
    result = subprocess.run(command, env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if "screenshot" not in probe.events():
        raise RuntimeError("%s: no screenshot (status %d): %s"
                           % (command[0], result.returncode, result.stderr.decode(errors="replace")[-500:]))
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


# ---- CPU

def thread_times(pid):
    """Nanoseconds on CPU per thread (name, tid), from schedstat."""
    result = {}
    task_dir = "/proc/%d/task" % pid
    for tid in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, tid, "comm")) as f:
                name = f.read().strip()
            with open(os.path.join(task_dir, tid, "schedstat")) as f:
                result[(name, tid)] = int(f.read().split()[0])
        except OSError:
            pass  # the thread ended meanwhile
    return result


def process_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def context_switches(pid):
    """Voluntary context switches of each thread so far, by (name, tid): each
    time a thread went to sleep, to be woken later. Involuntary ones (a
    running thread preempted, say by the sound server it just signalled) are
    no wake-ups and are left out."""
    result = {}
    task_dir = "/proc/%d/task" % pid
    for tid in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, tid, "status")) as f:
                count = 0
                name = tid
                for line in f:
                    if line.startswith("Name:"):
                        name = line.split(None, 1)[1].strip()
                    elif line.startswith("voluntary_ctxt_switches:"):
                        count += int(line.split()[1])
                result[(name, tid)] = count
        except OSError:
            pass  # the thread ended meanwhile
    return result


def switches_between(before, after):
    """Context switches by thread name from one reading to a later one; a
    thread started meanwhile counts whole, one ended meanwhile is lost."""
    by_name = {}
    for key, count in after.items():
        by_name[key[0]] = by_name.get(key[0], 0) + count - before.get(key, 0)
    return by_name


def live_status_calls(env):
    """The live status's Notify calls the stand-in server has recorded so far,
    as (calls, of them in the last minute of an item)."""
    calls = last_minute = 0
    try:
        with open(env.notify_log) as f:
            for line in f:
                record = json.loads(line)
                if record.get("method") != "Notify" or "resident" not in record.get("hints", {}):
                    continue
                calls += 1
                # The last minute counts down in seconds: "Урок до 09:15 · ещё 40 с".
                parts = record.get("body", "").split(" · ")
                if len(parts) > 1 and parts[1].endswith(" с"):
                    last_minute += 1
    except OSError:
        pass
    return calls, last_minute


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


AUDIO_THREADS = ("gst", "pulse", "threaded-ml", "queue", "typefind", "src", "sink", "aqueue", "audio",
                 "wavparse", "decodebin", "playbin", "uridecodebin")


def is_audio_thread(name):
    lower = name.lower()
    return any(part in lower for part in AUDIO_THREADS) or ":" in name


def end_program(process):
    """SIGTERM, as the session ends programs; killed if it has not ended in 10 s."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def cpu_once(env, command, hidden, seconds, warmup=3.0):
    extra = {"BENCH_PROBE_REPORT_AFTER_MS": str(int((warmup + seconds) * 1000))}
    if hidden:
        extra["BENCH_PROBE_HIDE_AFTER_MS"] = "2000"
    probe = Probe(env, "hide" if hidden else "run", extra)
    process = subprocess.Popen(command, env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        probe.wait_for("first-frame", process)
        if hidden:
            probe.wait_for("hidden", process)
        time.sleep(warmup)
        before = thread_times(process.pid)
        switches_before = context_switches(process.pid)
        ticks_before = process_ticks(process.pid)
        pulse_before = thread_times(env.pulse.pid) if env.pulse else {}
        time.sleep(seconds)
        after = thread_times(process.pid)
        switches_after = context_switches(process.pid)
        ticks_after = process_ticks(process.pid)
        pulse_after = thread_times(env.pulse.pid) if env.pulse else {}
        peak = peak_rss_mb(process.pid)
        frames = probe.wait_for("frames", process, timeout=10)[1]
    finally:
        end_program(process)
    per_thread = {}
    for key, ns in after.items():
        spent = ns - before.get(key, 0)
        per_thread[key[0]] = per_thread.get(key[0], 0) + spent
    total = sum(per_thread.values()) / 1e9
    audio = sum(v for k, v in per_thread.items() if is_audio_thread(k)) / 1e9
    pulse = (sum(pulse_after.values()) - sum(pulse_before.get(k, 0) for k in pulse_after)) / 1e9
    return {
        "cpu": total,
        "cpu_ticks": (ticks_after - ticks_before) / os.sysconf("SC_CLK_TCK"),
        "audio": audio,
        "pulse": pulse,
        "threads": {k: v / 1e9 for k, v in sorted(per_thread.items(), key=lambda kv: -kv[1]) if v > 0},
        "frames": frames,
        "frames_seconds": warmup + seconds,
        "peak_rss": peak,
        "wakeups_per_s": sum(switches_between(switches_before, switches_after).values()) / seconds,
    }


def measure_hidden_life(env, command, seconds):
    """One long run of a tracked day with the window hidden: wake-ups per
    second by thread, and the live status's D-Bus calls, sampled every second
    so the gaps between them show."""
    probe = Probe(env, "hide", {"BENCH_PROBE_HIDE_AFTER_MS": "2000"})
    process = subprocess.Popen(command, env=probe.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []  # (wall time, calls, of them in a last minute)
    try:
        probe.wait_for("first-frame", process)
        probe.wait_for("hidden", process)
        time.sleep(3.0)
        start = time.monotonic()
        first_switches = context_switches(process.pid)
        while True:
            calls, last = live_status_calls(env)
            samples.append((time.monotonic(), calls, last))
            if samples[-1][0] - start >= seconds:
                break
            time.sleep(1.0)
        last_switches = context_switches(process.pid)
    finally:
        end_program(process)
    elapsed = samples[-1][0] - samples[0][0]
    # When each call outside an item's last minute arrived, to the second.
    arrivals = []
    for (_, c0, l0), (t1, c1, l1) in zip(samples, samples[1:]):
        arrivals += [t1] * ((c1 - l1) - (c0 - l0))
    gaps = [b - a for a, b in zip(arrivals, arrivals[1:])]
    by_thread = switches_between(first_switches, last_switches)
    return {
        "seconds": elapsed,
        "wakeups_per_s": sum(by_thread.values()) / elapsed,
        "wakeups_by_thread": sorted(((n, c / elapsed) for n, c in by_thread.items() if c > 0), key=lambda x: -x[1]),
        "calls": samples[-1][1] - samples[0][1],
        "calls_in_last_minutes": samples[-1][2] - samples[0][2],
        # The rate over whole gaps: a window of 150 s can hold three calls a
        # minute apart, which is not 1.2 a minute.
        "calls_per_min_outside_last": 60.0 / statistics.mean(gaps) if gaps else 0.0,
        "shortest_gap_outside_last": min(gaps) if gaps else None,
    }


def measure_cpu(env, programs, hidden, seconds, rounds):
    results = {name: [] for name in programs}
    names = list(programs)
    for run in range(rounds):
        order = names if run % 2 == 0 else list(reversed(names))
        for name in order:
            results[name].append(cpu_once(env, programs[name], hidden, seconds))
    return results


# ---- micro-benchmarks

def micro(build):
    out = subprocess.run([os.path.join(build, "micro", "bench_micro"), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    figures = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
            # CPU time: on a shared machine the wall time also counts the waits
            # for a core, which say nothing about the code.
            figures[entry["run_name"]] = (entry["cpu_time"] * unit, entry["real_time"] * unit)
    return figures


# ---- the table

def measure_status(env, korvalo, runs):
    """Wall time of one `korvalo --status --format waybar` call, as a panel
    runs it every few seconds, against starting /bin/true; in turn."""
    times = {"korvalo": [], "true": []}
    commands = {"korvalo": [korvalo, "--status", "--format", "waybar"], "true": ["/bin/true"]}
    for _ in range(runs):
        for name, command in commands.items():
            started = time.perf_counter()
            result = subprocess.run(command, env=env.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[name].append((time.perf_counter() - started) * 1000)
            if result.returncode != 0:
                env.notes.append("%s exited with %d" % (" ".join(command), result.returncode))
    return times


def ratio_line(label, ours, base, goal, unit, fmt="%.1f", better_below=True):
    ratio = ours / base if base else float("inf")
    if goal is None:  # for information only
        print("%-44s %12s %12s %8.2fx" % (label, (fmt % ours) + unit, (fmt % base) + unit, ratio))
        return
    verdict = "met" if (ratio <= goal if better_below else ratio >= goal) else "MISSED"
    print("%-44s %12s %12s %8.2fx   <= %.2fx  %s" % (label, (fmt % ours) + unit, (fmt % base) + unit, ratio,
                                                    goal, verdict))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--korvalo", help="the program to measure, if not the one built in BUILD_DIR "
                                          "(say, build-release/src/program/korvalo)")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--cpu-seconds", type=float, default=30)
    parser.add_argument("--cpu-rounds", type=int, default=2)
    parser.add_argument("--skip-start", action="store_true")
    parser.add_argument("--skip-cpu", action="store_true")
    parser.add_argument("--skip-shown", action="store_true")
    parser.add_argument("--skip-hidden", action="store_true")
    parser.add_argument("--skip-micro", action="store_true")
    parser.add_argument("--life-seconds", type=float, default=240,
                        help="length of the hidden run that counts wake-ups and live status calls")
    parser.add_argument("--skip-life", action="store_true")
    parser.add_argument("--skip-status", action="store_true")
    parser.add_argument("--status-runs", type=int, default=50)
    parser.add_argument("--skip-instructions", action="store_true",
                        help="do not count the start-up's instructions under callgrind (slow)")
    # The least of a few runs: a rare run counts tens of millions more (a
    # thread woken in another order), never fewer.
    parser.add_argument("--instruction-runs", type=int, default=3)
    parser.add_argument("--screenshot-only", action="store_true",
                        help="only save and hash the first screen, and count the start-up's instructions")
    parser.add_argument("--verbose", action="store_true", help="also print CPU time per thread")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    korvalo = os.path.abspath(args.korvalo) if args.korvalo else os.path.join(build, "korvalo", "src", "program",
                                                                               "korvalo")
    bare_controls = os.path.join(build, "baseline", "bench_bare_controls")
    bare_ring = os.path.join(build, "baseline", "bench_bare_ring")

    print("Korvalo benchmarks, %s, %d CPUs, load average at start %s"
          % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), os.cpu_count(), load_average()))
    env = Environment(build)
    # A stopped run still takes its bus, server and sink down with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        env.start_services()
        ini = env.write_week(12)
        with open(ini, "rb") as f:
            stored = f.read()

        shot = os.path.join(build, "first-screen.png")
        shot_hash = screenshot(env, [korvalo], shot)
        print("first screen: %s (sha256 %s)" % (shot, shot_hash))
        instructions = None
        if not args.skip_instructions:
            instructions = measure_instructions(env, {"korvalo": [korvalo], "bare": [bare_controls]},
                                                args.instruction_runs)
            print("instructions to the first frame: korvalo %s, bare %s"
                  % (" ".join(str(n) for n in instructions["korvalo"]),
                     " ".join(str(n) for n in instructions["bare"])))
        if args.screenshot_only:
            args.skip_start = args.skip_cpu = args.skip_status = args.skip_life = args.skip_micro = True

        times = rss = start_cpu = None
        if not args.skip_start:
            times, rss, start_cpu = measure_start(env, {"korvalo": [korvalo], "bare": [bare_controls]},
                                                  args.runs)
        with open(ini, "rb") as f:
            if f.read() != stored:
                env.notes.append("the settings file changed during the start-up runs")

        cpu_shown = cpu_hidden = None
        if not args.skip_cpu:
            programs = {"korvalo": [korvalo, "--demo"], "bare": [bare_ring]}
            if not args.skip_shown:
                cpu_shown = measure_cpu(env, programs, False, args.cpu_seconds, args.cpu_rounds)
            if not args.skip_hidden:
                cpu_hidden = measure_cpu(env, programs, True, args.cpu_seconds, args.cpu_rounds)
        status = None
        if not args.skip_status:
            status = measure_status(env, korvalo, args.status_runs)
        life = None
        if not args.skip_life:
            life = measure_hidden_life(env, [korvalo, "--demo"], args.life_seconds)
    finally:
        env.close()
    figures = {} if args.skip_micro else micro(build)

    median = statistics.median
    print()
    print("%-44s %12s %12s %9s   %7s" % ("figure", "korvalo", "bare Qt", "ratio", "goal"))
    print("-" * 100)
    if instructions:
        ratio_line("instructions to first frame (callgrind)", min(instructions["korvalo"]) / 1e6,
                   min(instructions["bare"]) / 1e6, 1.45, " M")
    if times:
        ratio_line("start to first frame, median of %d" % args.runs, median(times["korvalo"]),
                   median(times["bare"]), 1.15, " ms")
        ratio_line("start to first frame, min", min(times["korvalo"]), min(times["bare"]), 1.15, " ms")
        ratio_line("CPU time to first frame, median", median(start_cpu["korvalo"]), median(start_cpu["bare"]),
                   1.15, " ms")
        ratio_line("peak RSS at first frame, median", median(rss["korvalo"]), median(rss["bare"]), 1.15, " MB")
    if status:
        # For information: a panel polling every few seconds pays this per call.
        ratio_line("--status call vs /bin/true, median of %d" % args.status_runs, median(status["korvalo"]),
                   median(status["true"]), None, " ms")
    secs = args.cpu_seconds
    for label, results, goal in (("CPU over %gs, window shown" % secs, cpu_shown, 1.1),
                                 ("CPU over %gs, window hidden" % secs, cpu_hidden, 0.4)):
        if not results:
            continue
        ours = median([r["cpu"] for r in results["korvalo"]])
        base = median([r["cpu"] for r in results["bare"]])
        ratio_line(label, ours, base, goal, " s", "%.3f")
        audio = median([r["audio"] for r in results["korvalo"]])
        pulse = median([r["pulse"] for r in results["korvalo"]])
        print("    of which keep-alive audio threads %.3f s; PulseAudio server %.3f s (bare: %.3f s)"
              % (audio, pulse, median([r["pulse"] for r in results["bare"]])))
        print("    without the audio threads: %.3f s = %.2fx" % (ours - audio, (ours - audio) / base))
        print("    wake-ups per second: korvalo %.2f, bare %.2f"
              % (median([r["wakeups_per_s"] for r in results["korvalo"]]),
                 median([r["wakeups_per_s"] for r in results["bare"]])))
        for name in ("korvalo", "bare"):
            r = results[name]
            print("    %-8s %s s CPU (ticks: %s s); %s frames/s; %.1f%% of one core"
                  % (name, " ".join("%.3f" % x["cpu"] for x in r), " ".join("%.2f" % x["cpu_ticks"] for x in r),
                     " ".join("%.2f" % (x["frames"] / x["frames_seconds"]) for x in r),
                     100 * median([x["cpu"] for x in r]) / secs))
            if args.verbose:
                for x in r:
                    print("        " + ", ".join("%s %.3f" % kv for kv in x["threads"].items()))
    if life:
        print()
        print("%-44s %12s   %s" % ("tracking with the window hidden, %.0f s" % life["seconds"], "korvalo", "goal"))
        print("-" * 100)
        wakeups = life["wakeups_per_s"]
        print("%-44s %12.2f   <= 2   %s" % ("wake-ups per second (all threads)", wakeups,
                                             "met" if wakeups <= 2 else "MISSED"))
        print("    " + ", ".join("%s %.2f" % kv for kv in life["wakeups_by_thread"]))
        print("%-44s %12d" % ("live status D-Bus calls", life["calls"]))
        print("%-44s %12d" % ("  of them in an item's last minute", life["calls_in_last_minutes"]))
        rate = life["calls_per_min_outside_last"]
        print("%-44s %12.2f   <= 1   %s" % ("  others per minute (60 s / mean gap)", rate,
                                             "met" if rate <= 1.02 else "MISSED"))
        gap = life["shortest_gap_outside_last"]
        if gap is not None:
            # Sampled once a second: a minute apart reads as 59..61 s.
            print("%-44s %10.0f s   >= 59 s %s" % ("  shortest gap between them", gap,
                                                   "met" if gap >= 59 else "MISSED"))
    if cpu_shown:
        # Against the bare ring window, which has no Controls: for information.
        ratio_line("peak RSS after %gs tracking (vs bare ring)" % args.cpu_seconds,
                   median([r["peak_rss"] for r in cpu_shown["korvalo"]]),
                   median([r["peak_rss"] for r in cpu_shown["bare"]]), None, " MB")
    if figures:
        print()
        print("%-44s %14s %14s %12s" % ("micro-benchmark (median of 5)", "CPU time", "wall time", "goal"))
        print("-" * 100)
        goals = {"trackerEvaluation": 5.0, "weekWriteAndRead": 100.0}
        for name, (cpu, wall) in figures.items():
            goal = goals.get(name)
            print("%-44s %11.3f us %11.3f us %12s %s" % (name, cpu, wall, ("<= %g us" % goal) if goal else "",
                                                         ("met" if cpu <= goal else "MISSED") if goal else ""))
    print()
    if times:
        print("korvalo start-up runs (ms): " + " ".join("%.0f" % t for t in times["korvalo"]))
        print("bare    start-up runs (ms): " + " ".join("%.0f" % t for t in times["bare"]))
    for note in env.notes:
        print("note: " + note)
    print("load average at end %s" % load_average())


if __name__ == "__main__":
    sys.exit(main())
