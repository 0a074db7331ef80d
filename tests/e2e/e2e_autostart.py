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


# (name, the faked start time, how fast the faked clock runs, lead minutes,
#  real seconds until tracking must start (None: at once), the live status's
#  first body (or its start, when it ends in a blank), whether the app must
#  end by itself)
FSI, PDI = "\u2068", "\u2069"
CASES = [
    ("starts at the first bell minus the lead", "08:14:48", 1, 15, 12,
     "Первый урок в 08:30 · %sАлгебра%s, %sКаб. 301%s" % (FSI, PDI, FSI, PDI), False),
    ("logged in after the first bell: at once", "09:02:10", 1, 15, None,
     "Урок до 09:15 · ещё 13 мин · %sКаб. 301%s" % (FSI, PDI), False),
    # The day ends at 10:00; half an hour later (30 s of real time at 60×
    # speed) the tracking it started stops and the app, with no window, ends.
    # How much is left when it starts depends on how fast the app starts.
    ("the day over, it stops and ends", "09:58:00", 60, 15, None, "Урок до 10:00 · ещё ", True),
]


def run_case(app, peers, name, start, speed, lead, due_after, body, ends_by_itself):
    folder = tempfile.mkdtemp(prefix="korvalo-autostart-")
    server = Server(peers, folder)
    app_process = None
    try:
        home = os.path.join(folder, "home")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_", "DISPLAY", "WAYLAND_"))}
        env.update({
            "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_RUNTIME_DIR": os.path.join(folder, "run"), "QT_QPA_PLATFORM": "offscreen",
            "LANG": "C.UTF-8", "TZ": ZONE,
            "LD_PRELOAD": FAKETIME_LIB, "FAKETIME": "@%s %s%s" % (WEDNESDAY, start, "" if speed == 1 else " x%d" % speed),
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
            # The sanitizer runtime must not insist on coming first.
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
        })
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        write_settings(env["XDG_CONFIG_HOME"], lead)
        started = time.monotonic()
        log = open(os.path.join(folder, "app.log"), "w+")
        app_process = subprocess.Popen([app, "--background"], env=env, stdout=log, stderr=subprocess.STDOUT)

        patience = (due_after or 0) + 20
        while time.monotonic() - started < patience and not server.live_statuses():
            if app_process.poll() is not None:
                break
            time.sleep(0.2)
        statuses = server.live_statuses()
        appeared = time.monotonic() - started
        failures = []
        if not statuses:
            failures.append("no live status within %d s (app %s)" % (
                patience, "running" if app_process.poll() is None else "ended with %s" % app_process.returncode))
        else:
            if due_after is not None and appeared < due_after - 1.5:
                failures.append("tracking started %.1f s after launch, before its moment (%d s)" % (appeared, due_after))
            if due_after is None and appeared > 15:
                failures.append("tracking started only after %.1f s, not at once" % appeared)
            shown = statuses[0]["body"]
            if shown != body and not (body.endswith(" ") and shown.startswith(body)):
                failures.append("the live status says %r, not %r" % (statuses[0]["body"], body))
        if ends_by_itself and not failures:
            try:
                code = app_process.wait(90)
                if code != 0:
                    failures.append("the app ended by itself with exit code %d" % code)
                closes = server.closed_ids()
                if statuses and statuses[-1]["id"] not in closes:
                    failures.append("the live status was not removed when tracking stopped itself")
            except subprocess.TimeoutExpired:
                failures.append("the app did not end by itself after the day")
        if app_process.poll() is None:
            app_process.send_signal(signal.SIGTERM)
            app_process.wait(30)
        log.seek(0)
        lines = log.read()
        if statuses and "Started Live Activity" not in lines:
            failures.append("the log does not say the live status started")
        if failures:
            print("FAIL %s:\n  %s\n--- app log ---\n%s" % (name, "\n  ".join(failures), lines[-3000:]))
            return False
        print("ok   %s: live status after %.1f s: %s" % (name, appeared, statuses[0]["body"]))
        return True
    finally:
        if app_process and app_process.poll() is None:
            app_process.kill()
            app_process.wait()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--peers", required=True)
    args = parser.parse_args()
    if not os.path.exists(FAKETIME_LIB):
        sys.exit("libfaketime is not installed (Debian package faketime)")
    results = [run_case(os.path.abspath(args.app), os.path.abspath(args.peers), *case) for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
