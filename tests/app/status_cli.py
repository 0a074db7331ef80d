"""`korvalo --status` as a panel runs it: the real program on a stored week,
each format read as its reader would, exit codes, and no connection to the
session bus (a listening socket stands in for it and counts who knocks; a
dbus-send through it first shows the count works).

Usage: status_cli.py --app KORVALO"""
import argparse
import datetime
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import stored_week  # noqa: E402

MOSCOW = datetime.timezone(datetime.timedelta(hours=3))
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def connections(listener):
    count = 0
    while True:
        try:
            conn, _ = listener.accept()
        except BlockingIOError:
            return count
        conn.close()
        count += 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config")
        first_bell = datetime.datetime(2026, 9, 1, 8, 30, tzinfo=MOSCOW).timestamp()
        stored_week.write(config, first_bell, {0: [
            stored_week.item("LESSON", "Физика", "Каб. 400", 45),
            stored_week.item("BREAK", "Перемена", None, 10),
            stored_week.item("LESSON", "Алгебра", "301", 45)]})
        ini = os.path.join(config, "korvalo", "korvalo.ini")
        with open(ini, "rb") as f:
            stored = f.read()

        bus_path = os.path.join(home, "bus")
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(bus_path)
        listener.listen(8)
        listener.setblocking(False)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TZ="Europe/Moscow", XDG_CONFIG_HOME=config, DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus_path,
                   HOME=home)

        # A real client knocks (and waits for an answer that never comes).
        probe = subprocess.Popen(["dbus-send", "--session", "--dest=org.freedesktop.DBus", "/",
                                  "org.freedesktop.DBus.Peer.Ping"],
                                 env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        knocked = 0
        for _ in range(100):
            knocked += connections(listener)
            if knocked:
                break
            time.sleep(0.05)
        probe.kill()
        probe.wait()
        check(knocked == 1, "the stand-in bus sees a client that connects")

        def status(*extra, config_home=config):
            return subprocess.run([args.app, "--status", "--now", "2026-12-14T09:03:00", *extra],
                                  env=dict(env, XDG_CONFIG_HOME=config_home), capture_output=True, text=True,
                                  timeout=60)

        result = status()
        check(result.returncode == 0 and result.stdout == "Физика · ещё 12 мин · Каб. 400\n",
              "text: %d %r %r" % (result.returncode, result.stdout, result.stderr))
        result = status("--format", "waybar")
        waybar = json.loads(result.stdout) if result.returncode == 0 else {}
        check(waybar == {"text": "Физика · ещё 12 мин · Каб. 400", "tooltip": "Урок до 09:15 · ещё 12 мин · Каб. 400",
                         "class": "active", "percentage": 73}, "waybar: %r" % result.stdout)
        result = status("--format", "json")
        payload = json.loads(result.stdout) if result.returncode == 0 else {}
        check(payload.get("kind") == "active" and payload.get("attributes") == {"dayName": "Пн"}
              and payload.get("contentState", {}).get("room") == "Каб. 400",
              "json: %r" % result.stdout)
        check(connections(listener) == 0, "no format connects to the session bus")

        with open(ini, "rb") as f:
            check(f.read() == stored, "the settings file is left as it was")

        broken = os.path.join(home, "broken")
        stored_week.write(broken, first_bell, {})
        with open(os.path.join(broken, "korvalo", "korvalo.ini"), "w") as f:
            f.write('[General]\nweekly_schedule_v1="@ByteArray([{)"\n')
        result = status(config_home=broken)
        check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
              and "the stored week cannot be read" in result.stderr and not result.stdout,
              "an unreadable week: exit 1, one line (%d %r)" % (result.returncode, result.stderr))
        # Settings that cannot be read at all: why, and exit 1, not "no lessons".
        folder_in_place = os.path.join(home, "folder")
        os.makedirs(os.path.join(folder_in_place, "korvalo", "korvalo.ini"))
        result = status(config_home=folder_in_place)
        check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
              and "it is a folder" in result.stderr and not result.stdout,
              "a folder in place of the settings: exit 1, one line (%d %r)" % (result.returncode, result.stderr))
        unset = {k: v for k, v in env.items() if k not in ("HOME", "XDG_CONFIG_HOME")}
        result = subprocess.run([args.app, "--status"], env=unset, capture_output=True, text=True, timeout=60)
        check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
              and "neither HOME nor XDG_CONFIG_HOME" in result.stderr and not result.stdout,
              "HOME unset: exit 1, one line (%d %r)" % (result.returncode, result.stderr))

        # Mode 000: root reads it anyway, so as root the command runs as nobody.
        shared = tempfile.mkdtemp(prefix="korvalo-status-")
        try:
            os.chmod(shared, 0o755)
            locked = os.path.join(shared, "config")
            stored_week.write(locked, first_bell, {})
            for folder in (locked, os.path.join(locked, "korvalo")):
                os.chmod(folder, 0o755)
            os.chmod(os.path.join(locked, "korvalo", "korvalo.ini"), 0)
            command = [args.app, "--status"]
            if os.geteuid() == 0:
                command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
            if os.geteuid() == 0 and not shutil.which("setpriv"):
                print("skip mode 000: running as root without setpriv")
            else:
                result = subprocess.run(command, env=dict(env, XDG_CONFIG_HOME=locked, HOME=shared),
                                        capture_output=True, text=True, timeout=60)
                check(result.returncode == 1 and len(result.stderr.splitlines()) == 1
                      and "Permission denied" in result.stderr and not result.stdout,
                      "settings of mode 000: exit 1, one line (%d %r)" % (result.returncode, result.stderr))
        finally:
            shutil.rmtree(shared, ignore_errors=True)

        # A value it does not take: one line, the rest as usual.
        refused = os.path.join(home, "refused")
        stored_week.write(refused, first_bell, {0: [stored_week.item("LESSON", "Физ-ра & ОБЖ", "<b>ИЗО</b>", 45)]},
                          {"bell_offset_seconds": "300.5"})
        result = status(config_home=refused)
        check(result.returncode == 0 and result.stdout == "Физ-ра & ОБЖ · ещё 12 мин · <b>ИЗО</b>\n"
              and len(result.stderr.splitlines()) == 1 and "bell_offset_seconds" in result.stderr
              and "300.5" in result.stderr,
              "a refused value: one line, exit 0 (%d %r %r)" % (result.returncode, result.stdout, result.stderr))
        # Waybar reads text and tooltip as Pango markup: escaped there.
        result = status("--format", "waybar", config_home=refused)
        waybar = json.loads(result.stdout) if result.returncode == 0 else {}
        check(waybar.get("text") == "Физ-ра &amp; ОБЖ · ещё 12 мин · &lt;b&gt;ИЗО&lt;/b&gt;"
              and "&lt;b&gt;ИЗО&lt;/b&gt;" in waybar.get("tooltip", ""),
              "waybar escapes for Pango: %r" % result.stdout)

        result = status("--format", "xml")
        check(result.returncode == 1 and "--format takes text, json or waybar" in result.stderr,
              "an unknown format is refused (%d %r)" % (result.returncode, result.stderr))
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
