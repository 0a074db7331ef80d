"""The real program handed files that are not a week, and a settings file that
is not a settings file: a FIFO with no writer, a link to /dev/zero, a sparse
2 GB file, a folder. `korvalo FILE` refuses each with one line and leaves the
stored week byte for byte; `korvalo --status` and the app with korvalo.ini
replaced by a FIFO or a link to /dev/zero return instead of hanging, and the
FIFO is still a FIFO. A week whose name is CP1251 bytes opens by those bytes.

The timeouts below only stop a hung program; nothing is timed.

Usage: handed_files.py --app KORVALO"""
import argparse
import datetime
import json
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import stored_week  # noqa: E402

HANG_GUARD_SECONDS = 120
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def environment(home):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME")}
    env.update({"HOME": home, "XDG_RUNTIME_DIR": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                "XDG_DATA_HOME": os.path.join(home, "data"),
                "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus", "TZ": "Europe/Moscow"})
    return env


def run(app, args, home):
    """The program's exit code and stderr; None as the code when it hung."""
    try:
        done = subprocess.run([app] + args, env=environment(home), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=HANG_GUARD_SECONDS)
        return done.returncode, done.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as hung:
        return None, (hung.stderr or b"").decode("utf-8", "replace")


def make(kind, path):
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "link to /dev/zero":
        os.symlink("/dev/zero", path)
    elif kind == "sparse 2 GB":
        with open(path, "wb") as f:
            f.truncate(2 * 1024 * 1024 * 1024)
    elif kind == "folder":
        os.mkdir(path)


def week_file(path, title):
    week = [{"dayOfWeek": d, "firstBellTime": 0,
             "items": [stored_week.item("LESSON", title, None, 45)]} for d in range(5)]
    with open(path, "wb") as f:
        f.write(json.dumps(week, ensure_ascii=False).encode("utf-8"))


def handed_week_files(app):
    for kind in ("fifo", "link to /dev/zero", "sparse 2 GB", "folder"):
        with tempfile.TemporaryDirectory() as home:
            first_bell = datetime.datetime(2026, 9, 1, 5, 30, tzinfo=datetime.timezone.utc).timestamp()
            stored_week.write(os.path.join(home, "config"), first_bell,
                              {0: [stored_week.item("LESSON", "Физика", "400", 45)]})
            ini = os.path.join(home, "config", "korvalo", "korvalo.ini")
            with open(ini, "rb") as f:
                stored = f.read()
            handed = os.path.join(home, "class.korvalo-week.json")
            make(kind, handed)
            picture = os.path.join(home, "first-frame.png")
            code, err = run(app, ["-platform", "offscreen", "--screenshot", picture, handed], home)
            check(code == 0, "%s: the app went on and drew its window (exit %s)" % (kind, code))
            refusals = [line for line in err.splitlines() if line.startswith("Not opening ")]
            check(len(refusals) == 1 and handed in refusals[0], "%s: one line says why: %r" % (kind, refusals))
            with open(ini, "rb") as f:
                check(f.read() == stored, "%s: the stored week is byte for byte as it was" % kind)


def settings_not_a_file(app):
    for kind in ("fifo", "link to /dev/zero"):
        with tempfile.TemporaryDirectory() as home:
            folder = os.path.join(home, "config", "korvalo")
            os.makedirs(folder)
            ini = os.path.join(folder, "korvalo.ini")
            make(kind, ini)
            code, err = run(app, ["--status"], home)
            check(code is not None, "%s as korvalo.ini: --status returns (exit %s)" % (kind, code))
            picture = os.path.join(home, "first-frame.png")
            code, err = run(app, ["-platform", "offscreen", "--screenshot", picture], home)
            check(code == 0, "%s as korvalo.ini: the app draws its window (exit %s)" % (kind, code))
            check(os.path.lexists(ini) and (stat.S_ISFIFO(os.lstat(ini).st_mode) if kind == "fifo"
                                            else os.readlink(ini) == "/dev/zero"),
                  "%s as korvalo.ini: left as it was" % kind)


def name_not_utf8(app):
    with tempfile.TemporaryDirectory() as home:
        handed = os.path.join(home.encode(), "Расписание".encode("cp1251") + b".korvalo-week.json")
        week_file(handed, "Химия")
        picture = os.path.join(home, "first-frame.png")
        code, err = run(app, ["-platform", "offscreen", "--screenshot", picture, handed], home)
        check(code == 0, "a CP1251 name: the app drew its window (exit %s)" % code)
        check("Not opening" not in err, "a CP1251 name: opened by its bytes: %r" % err.strip()[-300:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    args = parser.parse_args()
    handed_week_files(args.app)
    settings_not_a_file(args.app)
    name_not_utf8(args.app)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
