"""A school day for the scenario scripts: the app's clock moved by libfaketime
(Debian's faketime) to a Monday in a fixed zone, so what shows only on
today's tab ("Только на сегодня…") does not depend on the day the test runs."""
import os
import subprocess

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
ZONE = "Europe/Moscow"  # UTC+3 all year
MONDAY = "2026-12-14"


def local_unix(hh_mm_ss, date=MONDAY):
    out = subprocess.run(["date", "-d", "%s %s" % (date, hh_mm_ss), "+%s"], env=dict(os.environ, TZ=ZONE),
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    return int(out)


def app_env(hh_mm_ss, date=MONDAY):
    """The app's extra environment: its clock starts at that local time and runs on."""
    if not os.path.exists(FAKETIME_LIB):
        raise SystemExit("libfaketime is not installed (Debian package faketime)")
    return {
        "TZ": ZONE,
        "LD_PRELOAD": FAKETIME_LIB, "FAKETIME": "@%s %s" % (date, hh_mm_ss),
        "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_NO_CACHE": "1",
        # File times stay real: faked ones would leave caches that others share
        # (fontconfig's) stamped in the future, and every later program rescans.
        "NO_FAKE_STAT": "1",
        # The sanitizer runtime must not insist on coming first.
        "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
    }
