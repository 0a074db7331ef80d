"""`korvalo --export-ics` as a pupil uses it, read by real calendar software:
the file against the golden one (DTSTAMP aside), parsed by Python's icalendar,
imported into khal (a private configuration and vdir) whose listing of a
week before and a week after the change to winter time in Europe/Berlin
shows every lesson at its wall time, also across 2038 where the zone file
stops listing clock changes; an unknown zone written as UTC with one
warning; and the errors: one line, exit 1, the target left as it was, a
device, a pipe or a write-protected file included.

Usage: ics_readers.py --app KORVALO [--update]"""
import argparse
import datetime
import os
import re
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import stored_week  # noqa: E402

from icalendar import Calendar  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "week_berlin.ics")
BERLIN = datetime.timezone(datetime.timedelta(hours=2))  # 1 Sep 2026, summer time


def fixed(kind, title, room, minutes, uid):
    entry = stored_week.item(kind, title, room, minutes)
    entry["id"] = uid
    return entry


WEEK = {
    0: [fixed("LESSON", "Физика", "Каб. 400", 45, "11111111-1111-4111-8111-111111111111"),
        fixed("BREAK", "Перемена", None, 10, "22222222-2222-4222-8222-222222222222"),
        fixed("LESSON", "Алгебра, геометрия; тест", "301", 45, "33333333-3333-4333-8333-333333333333")],
    2: [fixed("LESSON", "История", None, 40, "44444444-4444-4444-8444-444444444444")],
}
# What khal lists: the lessons of the two chosen weeks at their wall times.
EXPECTED = [
    "2026-10-19 08:30-09:15 Физика | Каб. 400",
    "2026-10-19 09:25-10:10 Алгебра, геометрия; тест | 301",
    "2026-10-21 08:30-09:10 История | ",
    "2026-10-26 08:30-09:15 Физика | Каб. 400",
    "2026-10-26 09:25-10:10 Алгебра, геометрия; тест | 301",
    "2026-10-28 08:30-09:10 История | ",
]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def run(app, home, *args):
    env = dict(os.environ, TZ="Europe/Berlin", XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), QT_QPA_PLATFORM="offscreen")
    return subprocess.run([app, *args], env=env, capture_output=True, text=True, timeout=120)


def normalised(text):
    return re.sub(r"DTSTAMP:\d{8}T\d{6}Z", "DTSTAMP:20260101T000000Z", text)


def python_icalendar(path):
    with open(path, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    events = [c for c in calendar.walk("VEVENT")]
    found = sorted("%s %s %s" % (e.decoded("DTSTART").strftime("%a %H:%M %Z"), str(e["SUMMARY"]),
                                 e["RRULE"]["UNTIL"][0].strftime("%Y-%m-%dT%H:%MZ")) for e in events)
    check(found == ["Mon 08:30 CEST Физика 2026-11-02T07:30Z",
                    "Mon 09:25 CEST Алгебра, геометрия; тест 2026-11-02T08:25Z",
                    "Wed 08:30 CEST История 2026-10-28T07:30Z"], "icalendar reads the events: %s" % found)
    rooms = sorted(str(e.get("LOCATION", "")) for e in events)
    check(rooms == ["", "301", "Каб. 400"], "icalendar reads the rooms: %s" % rooms)


def khal(home, path):
    imported, listed = khal_list(home, path, "2026-10-19", "2026-11-01")
    check(imported.returncode == 0, "khal imports the file (%s)" % imported.stderr.strip())
    lines = [line.rstrip() for line in listed.stdout.splitlines() if line.strip()]
    check(lines == [e.rstrip() for e in EXPECTED], "khal lists every lesson at its wall time:\n  %s"
          % "\n  ".join(lines or [listed.stderr.strip()]))


def khal_list(home, path, first, last):
    """khal with a private configuration under home: the file imported, then
    the lessons from first to last listed one a line."""
    vdir = os.path.join(home, "vdir", "school")
    os.makedirs(vdir)
    config = os.path.join(home, "khal.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write("[calendars]\n[[school]]\npath = %s\ntype = calendar\n"
                "[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                "timeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n"
                "datetimeformat = %%Y-%%m-%%d %%H:%%M\nlongdatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                "[sqlite]\npath = %s\n" % (vdir, os.path.join(home, "khal.db")))
    env = dict(os.environ, TZ="Europe/Berlin", HOME=home, XDG_CONFIG_HOME=os.path.join(home, "kconfig"),
               XDG_DATA_HOME=os.path.join(home, "kdata"))
    imported = subprocess.run(["khal", "-c", config, "import", "--batch", "-a", "school", path],
                              env=env, capture_output=True, text=True, timeout=120)
    listed = subprocess.run(["khal", "-c", config, "list", "--day-format", "",
                             "--format", "{start-date} {start-time}-{end-time} {title} | {location}",
                             first, last],
                            env=env, capture_output=True, text=True, timeout=120)
    return imported, listed


def past_2037(app, home):
    """A range across the last year the zone file lists its clock changes
    for: khal shows every lesson of 2038 and 2039 at its wall time."""
    path = os.path.join(home, "past2037.ics")
    result = run(app, home, "--export-ics", path, "--from", "2037-09-07", "--until", "2039-12-31")
    check(result.returncode == 0 and not result.stderr, "the export into 2039 succeeds (%r)" % result.stderr)
    imported, listed = khal_list(os.path.join(home, "khal2038"), path, "2038-01-01", "2039-12-31")
    check(imported.returncode == 0, "khal imports the file into 2039 (%s)" % imported.stderr.strip())
    lines = [line.rstrip() for line in listed.stdout.splitlines() if line.strip()]
    times = sorted(set(line.split(" ")[1] for line in lines))
    # 2038 and 2039 hold 104 Mondays and 104 Wednesdays.
    check(len(lines) == 3 * 104 and times == ["08:30-09:10", "08:30-09:15", "09:25-10:10"],
          "khal lists all %d lessons of 2038-2039 at their wall times: %s" % (len(lines), times))


def unknown_zone(app, home):
    """TZ names no zone the system knows: the file is written in UTC, with one
    warning, and readers load it."""
    path = os.path.join(home, "utc.ics")
    env_home = home
    env = dict(os.environ, TZ="Foo/Bar", XDG_CONFIG_HOME=os.path.join(env_home, "config"),
               XDG_DATA_HOME=os.path.join(env_home, "data"), QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([app, "--export-ics", path, "--from", "2026-10-19", "--until", "2026-10-25"], env=env,
                            capture_output=True, text=True, timeout=120)
    lines = result.stderr.splitlines()
    check(result.returncode == 0 and len(lines) == 1 and "Foo/Bar" in lines[0] and "UTC" in lines[0],
          "an unknown zone: exit 0 with one warning (%d, %r)" % (result.returncode, result.stderr))
    with open(path, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    zones = [str(z["TZID"]) for z in calendar.walk("VTIMEZONE")]
    starts = sorted(set(e.decoded("DTSTART").strftime("%H:%M %z") for e in calendar.walk("VEVENT")))
    check(zones == ["UTC"] and starts == ["06:30 +0000", "07:25 +0000"],
          "written in UTC: zones %s, starts %s" % (zones, starts))


def errors(app, home):
    target = os.path.join(home, "kept.ics")
    with open(target, "w", encoding="utf-8") as f:
        f.write("the calendar from before\n")
    empty_home = os.path.join(home, "empty")
    stored_week.write(os.path.join(empty_home, "config"), 0, {})
    unreadable_home = os.path.join(home, "unreadable")
    stored_week.write(os.path.join(unreadable_home, "config"), 0, {})
    with open(os.path.join(unreadable_home, "config", "korvalo", "korvalo.ini"), "w") as f:
        f.write('[General]\nweekly_schedule_v1="@ByteArray([{)"\n')
    cases = [
        ("a date that does not exist", home, ["--from", "2026-02-30"], "--from takes a date as YYYY-MM-DD"),
        ("a date in another form", home, ["--until", "31.05.2027"], "--until takes a date as YYYY-MM-DD"),
        ("a range that ends before it starts", home, ["--from", "2027-01-11", "--until", "2027-01-04"],
         "the range ends (2027-01-04) before it starts (2027-01-11)"),
        ("an empty week", empty_home, [], "the week has no lessons between"),
        ("a range without school days", home, ["--from", "2027-01-09", "--until", "2027-01-10"],
         "the week has no lessons between 2027-01-09 and 2027-01-10"),
        ("an unreadable week", unreadable_home, [], "the stored week cannot be read: "),
        # What calendar readers load: 1900 to 2100, ten years at most.
        ("a range before 1900", home, ["--from", "1899-12-25", "--until", "1900-01-31"],
         "the range starts (1899-12-25) before 1900-01-01"),
        ("year 1", home, ["--from", "0001-01-01", "--until", "0001-12-31"],
         "the range starts (0001-01-01) before 1900-01-01"),
        ("a range after 2100", home, ["--from", "2100-12-01", "--until", "2101-01-31"],
         "the range ends (2101-01-31) after 2100-12-31"),
        ("year 3000", home, ["--from", "3000-01-01", "--until", "3000-12-31"],
         "the range ends (3000-12-31) after 2100-12-31"),
        ("a range longer than ten years", home, ["--from", "2026-09-01", "--until", "2036-09-02"],
         "the range from 2026-09-01 to 2036-09-02 is longer than 10 years"),
    ]
    for name, case_home, args, message in cases:
        result = run(app, case_home, "--export-ics", target, *args)
        lines = result.stderr.splitlines()
        check(result.returncode == 1 and len(lines) == 1 and message in lines[0],
              "%s: exit 1 with one line (%d, %r)" % (name, result.returncode, result.stderr))
    with open(target, encoding="utf-8") as f:
        check(f.read() == "the calendar from before\n", "a failed export leaves the file as it was")

    # A path that cannot be written: its folder is a file.
    result = run(app, home, "--export-ics", os.path.join(target, "week.ics"))
    lines = result.stderr.splitlines()
    check(result.returncode == 1 and len(lines) == 1 and lines[0].startswith("korvalo: cannot write "),
          "an unwritable path: exit 1 with one line (%d, %r)" % (result.returncode, result.stderr))
    leftovers = [n for n in os.listdir(home) if n.startswith("kept.ics") and n != "kept.ics"]
    check(not leftovers, "nothing half-written beside it: %s" % leftovers)
    targets(app, home)


def entry(path):
    """What stands at path, links not followed: kind and mode, device, bytes."""
    status = os.lstat(path)
    data = None
    if stat.S_ISREG(status.st_mode):
        with open(path, "rb") as f:
            data = f.read()
    return (status.st_mode, status.st_rdev, data)


def targets(app, home):
    """Only a regular file is written: the system's devices (as root in CI, a
    write through QSaveFile would have replaced them), a pipe and a
    write-protected file stay as they were; a link of the user's leads the
    export to its target and stays a link."""
    folder = os.path.join(home, "targets")
    os.makedirs(folder)
    pipe = os.path.join(folder, "pipe.ics")
    os.mkfifo(pipe)
    protected = os.path.join(folder, "protected.ics")
    with open(protected, "w", encoding="utf-8") as f:
        f.write("the calendar from before\n")
    os.chmod(protected, 0o444)
    cases = [
        ("/dev/null", "/dev/null", "korvalo: cannot write /dev/null: it is a device, not a file"),
        ("/dev/full", "/dev/full", "korvalo: cannot write /dev/full: it is a device, not a file"),
        ("a pipe", pipe, "korvalo: cannot write %s: it is a pipe, not a file" % pipe),
        ("a write-protected file", protected,
         "korvalo: cannot write %s: the file is write-protected" % protected),
    ]
    for name, path, line in cases:
        before = entry(path)
        result = run(app, home, "--export-ics", path)
        check(result.returncode == 1 and result.stderr.splitlines() == [line],
              "%s is refused: exit 1 with one line (%d, %r)" % (name, result.returncode, result.stderr))
        check(entry(path) == before, "%s is left as it was" % name)
    check(stat.S_ISCHR(os.lstat("/dev/null").st_mode), "/dev/null is still a device")
    check(sorted(os.listdir(folder)) == ["pipe.ics", "protected.ics"],
          "nothing written beside them: %s" % os.listdir(folder))

    elsewhere = os.path.join(home, "dotfiles")
    os.makedirs(elsewhere)
    real = os.path.join(elsewhere, "school.ics")
    with open(real, "w", encoding="utf-8") as f:
        f.write("old\n")
    os.chmod(real, 0o600)
    link = os.path.join(folder, "school.ics")
    os.symlink(real, link)
    result = run(app, home, "--export-ics", link)
    with open(real, encoding="utf-8") as f:
        written = f.read()
    check(result.returncode == 0 and os.path.islink(link) and written.startswith("BEGIN:VCALENDAR")
          and stat.S_IMODE(os.stat(real).st_mode) == 0o600,
          "our link leads the export to its target, which keeps its mode (%d, %r)"
          % (result.returncode, result.stderr))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--update", action="store_true", help="write the golden file anew")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as home:
        first_bell = datetime.datetime(2026, 9, 1, 8, 30, tzinfo=BERLIN).timestamp()
        stored_week.write(os.path.join(home, "config"), first_bell, WEEK)
        path = os.path.join(home, "week.ics")
        result = run(args.app, home, "--export-ics", path, "--from", "2026-10-19", "--until", "2026-11-02")
        check(result.returncode == 0 and not result.stderr, "the export succeeds (%r)" % result.stderr)
        with open(path, encoding="utf-8", newline="") as f:
            text = normalised(f.read())
        if args.update:
            with open(GOLDEN, "w", encoding="utf-8", newline="") as f:
                f.write(text)
        with open(GOLDEN, encoding="utf-8", newline="") as f:
            check(text == f.read(), "the file is the golden one, DTSTAMP aside")
        python_icalendar(path)
        khal(home, path)
        errors(args.app, home)
        past_2037(args.app, home)
        unknown_zone(args.app, home)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
