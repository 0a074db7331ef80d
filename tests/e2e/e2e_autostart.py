#!/usr/bin/python3
"""The real Korvalo started at login with --background, on a school day.

With the automatic start switched on, `korvalo --background` runs without a
window and starts the day's tracking by itself at the first bell minus the
lead time, or at once when that moment has passed. The machine's clock is
moved to a Wednesday morning by libfaketime (Debian's faketime), which shifts
the wall clock, the process's wall-clock alarms (timerfd) included, and leaves
the monotonic clock alone; the zone is pinned. Each case checks on the
stand-in notification server when the live status appeared and what it says.

Run by CTest as:  e2e_autostart.py --app /path/to/korvalo --peers DIR
(inside peers/with_private_buses.py, which provides the private buses).
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stored_week  # noqa: E402

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
ZONE = "Europe/Moscow"  # UTC+3 all year
WEDNESDAY = "2026-12-16"


def local_unix(date, hh_mm_ss):
    out = subprocess.run(["date", "-d", "%s %s" % (date, hh_mm_ss), "+%s"], env=dict(os.environ, TZ=ZONE),
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    return int(out)


def write_settings(config_home, lead_minutes):
    """A week whose Wednesday starts at 08:30 with Алгебра, and the automatic
    start switched on, as the app itself stores them."""
    stored_week.write(config_home, local_unix("2001-01-01", "08:30:00"), {2: [
        stored_week.item("LESSON", "Алгебра", "Каб. 301", 45), stored_week.item("LESSON", "Физика", "Каб. 400", 45)]},
        {"autostart_lead_minutes": str(lead_minutes), "autostart_tracking": "true"})


class Server:
    def __init__(self, peers, folder):
        self.path = os.path.join(folder, "notifications.jsonl")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(peers, "notification_server.py"), self.path],
            stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise SystemExit("the stand-in notification server did not start")

    def records(self, method=None):
        """Every call the server recorded (only `method`'s when given)."""
        try:
            with open(self.path, encoding="utf-8") as f:
                records = [json.loads(line) for line in f if line.strip()]
        except OSError:
            return []
        return [r for r in records if method is None or r.get("method") == method]

    def live_statuses(self):
        return [r for r in self.records("Notify") if "resident" in r.get("hints", {})]

    def closed_ids(self):
        with open(self.path, encoding="utf-8") as f:
            records = [json.loads(line) for line in f if line.strip()]
        return [r["id"] for r in records if r.get("method") == "CloseNotification"]

    def stop(self):
        self.process.terminate()
        self.process.wait()


# Every wait is for an event (a record at the stand-in server, the app's end)
# or the faked clock; this cap only ends a wait that would hang.
HANG_GUARD = 180

# (name, the faked start time, how fast the faked clock runs, lead minutes,
#  real seconds until tracking must start (None: at once), the live status's
#  first body (or its start, when it ends in a blank), whether the app must
#  end by itself, the faked time by which tracking must have started)
FSI, PDI = "\u2068", "\u2069"
CASES = [
    ("starts at the first bell minus the lead", "08:14:48", 1, 15, 12,
     "Первый урок в 08:30 · %sАлгебра%s, %sКаб. 301%s" % (FSI, PDI, FSI, PDI), False, "08:30:00"),
    ("logged in after the first bell: at once", "09:02:10", 1, 15, None,
     "Урок до 09:15 · ещё ", False, "09:15:00"),
    # The day ends at 10:00; half an hour later the tracking it started stops
    # and the app, with no window, ends. At 40× speed the app has 45 s of real
    # time to come up within the last lesson, the whole case takes 90 s.
    ("the day over, it stops and ends", "09:30:00", 40, 15, None, "Урок до 10:00 · ещё ", True, "10:00:00"),
]


class AppRun:
    """One start of the app on a faked clock, in a private home."""

    def __init__(self, app, folder, home_env, start, speed, tag):
        env = dict(home_env)
        env.update({
            "LD_PRELOAD": FAKETIME_LIB, "FAKETIME": "@%s %s%s" % (WEDNESDAY, start, "" if speed == 1 else " x%d" % speed),
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
            # File times stay real: faked ones would leave caches that others share
            # (fontconfig's) stamped in the future, and every later program rescans.
            "NO_FAKE_STAT": "1",
        })
        self.start_unix = local_unix(WEDNESDAY, start)
        self.speed = speed
        self.started = time.monotonic()
        self.log = open(os.path.join(folder, "app-%s.log" % tag), "w+")
        self.process = subprocess.Popen([app, "--background"], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def faked_now(self):
        return self.start_unix + (time.monotonic() - self.started) * self.speed

    def wait_for(self, probe, until_faked=None):
        """Waits for probe() to answer, for the app to end, or for the faked
        clock to pass until_faked (a unix time); only a hang meets the cap."""
        while time.monotonic() - self.started < HANG_GUARD:
            found = probe()
            if found or self.process.poll() is not None:
                return found
            if until_faked is not None and self.faked_now() > until_faked:
                return probe()
            time.sleep(0.2)
        return probe()

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(HANG_GUARD)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def output(self):
        self.log.seek(0)
        return self.log.read()


def private_home(folder):
    home = os.path.join(folder, "home")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_", "DISPLAY", "WAYLAND_"))}
    env.update({
        "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_RUNTIME_DIR": os.path.join(folder, "run"), "QT_QPA_PLATFORM": "offscreen",
        "LANG": "C.UTF-8", "TZ": ZONE,
        # The sanitizer runtime must not insist on coming first.
        "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
    })
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    return env


def run_case(app, peers, name, start, speed, lead, due_after, body, ends_by_itself, start_by):
    folder = tempfile.mkdtemp(prefix="korvalo-autostart-")
    server = Server(peers, folder)
    run = None
    try:
        env = private_home(folder)
        write_settings(env["XDG_CONFIG_HOME"], lead)
        run = AppRun(app, folder, env, start, speed, "1")
        statuses = run.wait_for(server.live_statuses, local_unix(WEDNESDAY, start_by))
        appeared = time.monotonic() - run.started
        failures = []
        if not statuses:
            state = "running" if run.process.poll() is None else "ended with %s" % run.process.returncode
            if run.process.poll() is None and run.faked_now() > local_unix(WEDNESDAY, start_by):
                # Judged on the faked clock, never on a real-time budget: the
                # app had not started tracking when its moment had gone.
                failures.append("no live status by %s on the faked clock (app %s)" % (start_by, state))
            else:
                failures.append("no live status (app %s)" % state)
        else:
            if due_after is not None and appeared < due_after - 1.5:
                failures.append("tracking started %.1f s after launch, before its moment (%d s)" % (appeared, due_after))
            shown = statuses[0]["body"]
            if shown != body and not (body.endswith(" ") and shown.startswith(body)):
                failures.append("the live status says %r, not %r" % (statuses[0]["body"], body))
        if ends_by_itself and not failures:
            run.wait_for(lambda: False)
            if run.process.poll() is None:
                failures.append("the app did not end by itself after the day")
            elif run.process.returncode != 0:
                failures.append("the app ended by itself with exit code %d" % run.process.returncode)
            elif statuses[-1]["id"] not in server.closed_ids():
                failures.append("the live status was not removed when tracking stopped itself")
        run.end()
        lines = run.output()
        if statuses and "Started Live Activity" not in lines:
            failures.append("the log does not say the live status started")
        if failures:
            print("FAIL %s:\n  %s\n--- app log ---\n%s" % (name, "\n  ".join(failures), lines[-3000:]))
            return False
        print("ok   %s: live status after %.1f s: %s" % (name, appeared, statuses[0]["body"]))
        return True
    finally:
        if run and run.process.poll() is None:
            run.process.kill()
            run.process.wait()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def stored_keys(env):
    path = os.path.join(env["XDG_CONFIG_HOME"], "korvalo", "korvalo.ini")
    with open(path, encoding="utf-8") as f:
        return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)


def run_relogin_case(app, peers):
    """SIGTERM at logout during a day that started by itself is not the
    pupil's stop: a re-login within the day resumes tracking."""
    name = "SIGTERM at logout, then a re-login resumes the day"
    folder = tempfile.mkdtemp(prefix="korvalo-autostart-")
    server = Server(peers, folder)
    runs = []
    failures = []
    try:
        env = private_home(folder)
        write_settings(env["XDG_CONFIG_HOME"], 15)
        runs.append(AppRun(app, folder, env, "08:35:00", 1, "1"))
        if not runs[-1].wait_for(server.live_statuses, local_unix(WEDNESDAY, "09:15:00")):
            failures.append("the day did not start by itself")
        else:
            first = server.live_statuses()[-1]["id"]
            code = runs[-1].end()
            if code != 0:
                failures.append("SIGTERM ended the app with exit code %d" % code)
            if first not in server.closed_ids():
                failures.append("the live status was left behind after SIGTERM")
            if "autostart_stopped_on" in stored_keys(env):
                failures.append("quitting was stored as the pupil's stop")
            runs.append(AppRun(app, folder, env, "08:40:00", 1, "2"))
            count = len(server.live_statuses())
            if not runs[-1].wait_for(lambda: len(server.live_statuses()) > count,
                                     local_unix(WEDNESDAY, "09:15:00")):
                failures.append("the re-login at 08:40 did not resume tracking")
            code = runs[-1].end()
            if code != 0:
                failures.append("the second run ended with exit code %d" % code)
        if failures:
            print("FAIL %s:\n  %s\n--- app logs ---\n%s" % (
                name, "\n  ".join(failures), "\n".join(r.output()[-2000:] for r in runs)))
            return False
        print("ok   %s" % name)
        return True
    finally:
        for run in runs:
            if run.process.poll() is None:
                run.process.kill()
                run.process.wait()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--peers", required=True)
    args = parser.parse_args()
    if not os.path.exists(FAKETIME_LIB):
        sys.exit("libfaketime is not installed (Debian package faketime)")
    app, peers = os.path.abspath(args.app), os.path.abspath(args.peers)
    results = [run_case(app, peers, *case) for case in CASES]
    results.append(run_relogin_case(app, peers))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
