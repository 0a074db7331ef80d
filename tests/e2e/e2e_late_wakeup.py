#!/usr/bin/python3
"""The real Korvalo stopped (SIGSTOP) across several bells and let go on
(SIGCONT), as after a suspend: only the latest bell still within a minute is
shown, the older bells and the passed reminders are dropped and logged, and
the next bell comes on time.

libfaketime (Debian's faketime) runs the app's wall clock five times as fast
from 08:28:30 on a Wednesday, its wall-clock alarms (timerfd) included, so
five faked minutes pass in about a minute. While the app is stopped the faked clock
runs on, as the wall clock does through a suspend. The zone is pinned.

Run by CTest as:  e2e_late_wakeup.py --app /path/to/korvalo --peers DIR
(inside peers/with_private_buses.py, which provides the private buses).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stored_week  # noqa: E402
from e2e_autostart import FAKETIME_LIB, WEDNESDAY, ZONE, Server, local_unix  # noqa: E402

SPEED = 5
LAUNCH = "08:28:30"  # faked; the first bell is at 08:30


def faked_seconds(hh_mm_ss):
    """Faked seconds from the launch to hh:mm:ss."""
    h, m, s = map(int, hh_mm_ss.split(":"))
    lh, lm, ls = map(int, LAUNCH.split(":"))
    return (h * 3600 + m * 60 + s) - (lh * 3600 + lm * 60 + ls)


def write_settings(config_home):
    """Wednesday: Урок1 08:30, a break at 08:31, Урок2 08:32, a break at
    08:33, Урок3 08:34–08:45; a reminder two minutes before each lesson; the
    automatic start on, so `--background` starts the day at once."""
    L, B = "LESSON", "BREAK"
    stored_week.write(config_home, local_unix("2001-01-01", "08:30:00"), {2: [
        stored_week.item(L, "Урок1", "Каб. 1", 1), stored_week.item(B, "Перемена", None, 1, "cup.and.saucer.fill"),
        stored_week.item(L, "Урок2", "Каб. 2", 1), stored_week.item(B, "Перемена", None, 1, "cup.and.saucer.fill"),
        stored_week.item(L, "Урок3", "Каб. 3", 11)]},
        {"autostart_lead_minutes": "15", "autostart_tracking": "true", "lesson_reminder_minutes": "2"})


def bells(server):
    """The titles of the notifications that are not the live status."""
    try:
        return [r["summary"] for r in server.records() if r.get("method") == "Notify"
                and "resident" not in r.get("hints", {})]
    except OSError:
        return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--peers", required=True)
    args = parser.parse_args()
    if not os.path.exists(FAKETIME_LIB):
        sys.exit("libfaketime is not installed (Debian package faketime)")

    folder = tempfile.mkdtemp(prefix="korvalo-late-wakeup-")
    server = Server(os.path.abspath(args.peers), folder)
    app = None
    failures = []
    log = open(os.path.join(folder, "app.log"), "w+")
    try:
        home = os.path.join(folder, "home")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_", "DISPLAY", "WAYLAND_"))}
        env.update({
            "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_RUNTIME_DIR": os.path.join(folder, "run"), "QT_QPA_PLATFORM": "offscreen",
            "LANG": "C.UTF-8", "TZ": ZONE,
            "LD_PRELOAD": FAKETIME_LIB, "FAKETIME": "@%s %s x%d" % (WEDNESDAY, LAUNCH, SPEED),
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
            # File times stay real: faked ones would leave caches that others share
            # (fontconfig's) stamped in the future, and every later program rescans.
            "NO_FAKE_STAT": "1",
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
        })
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        write_settings(env["XDG_CONFIG_HOME"])
        launched = time.monotonic()
        app = subprocess.Popen([os.path.abspath(args.app), "--background"], env=env, stdout=log,
                               stderr=subprocess.STDOUT)

        def at(hh_mm_ss):
            """The real monotonic instant the faked clock shows hh:mm:ss."""
            return launched + faked_seconds(hh_mm_ss) / SPEED

        # Tracking runs once the live status is up; its bells are planned once
        # the server has answered the permission question.
        while time.monotonic() < at("08:32:00") and not (
                server.live_statuses() and server.records("GetServerInformation")):
            time.sleep(0.1)
        time.sleep(0.5)
        if time.monotonic() >= at("08:32:00"):
            failures.append("tracking did not start in time to stop the app before the second break")
        else:
            app.send_signal(signal.SIGSTOP)
            # Let go at most 50 faked seconds after the second break began:
            # the bells before it and both reminders (a minute before it or
            # more) have passed, the third lesson is still to come. The app's
            # faked clock starts a little after the launch (up to 40 faked
            # seconds behind under load), so its clock then reads 08:33:10 to
            # 08:33:50: that break's bell is still fresh at any of them.
            time.sleep(max(0.0, at("08:33:50") - time.monotonic()))
            # What came before the stop (the first lesson's bell, perhaps) has
            # long arrived: only what comes after letting go counts.
            before = len(bells(server))
            app.send_signal(signal.SIGCONT)
            # The lesson's title as the app isolates it (see NotificationText).
            third = "Начался урок: \u2068Урок3\u2069"
            while time.monotonic() < at("08:34:00") + 20 and third not in bells(server):
                time.sleep(0.1)
            shown = bells(server)[before:]
            expected = ["Началась перемена!", third]
            if shown != expected:
                failures.append("the bells shown were %r, not %r" % (shown, expected))
        app.send_signal(signal.SIGTERM)
        app.wait(30)
        log.seek(0)
        lines = log.read()
        dropped = sorted(line.split(": ", 1)[1].split(" ")[0] for line in lines.splitlines()
                         if line.startswith("Dropped a late notification: "))
        kinds = [name.split("_")[0] for name in dropped]
        # At least the first break's and the second lesson's starts and the
        # third lesson's reminder passed while stopped (the first lesson's
        # start and the second's reminder too, when the stop came before 08:30).
        if not failures and (kinds.count("start") < 2 or kinds.count("soon") < 1):
            failures.append("the dropped notifications logged were %r, not the starts and reminders passed" % dropped)
        if failures:
            print("FAIL:\n  %s\n--- app log ---\n%s" % ("\n  ".join(failures), lines[-3000:]))
            return 1
        print("ok   after the stop only the latest bell, then the next on time: %s" % bells(server))
        return 0
    finally:
        if app and app.poll() is None:
            app.send_signal(signal.SIGCONT)
            app.kill()
            app.wait()
        server.stop()
        log.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
