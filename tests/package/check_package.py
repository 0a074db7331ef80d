#!/usr/bin/python3
"""Checks the desktop package: the desktop entry and the AppStream metainfo
pass their validators, the files agree with each other and with the program,
and `cmake --install` puts exactly the expected files into a fresh prefix,
where the installed program runs, finds its audio and calendar modules, and
the installed tree validates as a whole.

Usage: check_package.py --source-dir DATA --screenshots-dir SHOTS --build-dir BUILD
                        --app-id ID --version X.Y.Z [--cmake CMAKE]
"""

import argparse
import configparser
import os
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ElementTree

BINARY = "korvalo"
AUDIO_MODULE = "libkorvalo_audio.so"
CALENDAR_MODULE = "libkorvalo_calendar.so"
AUDIO_FAILURE = "Failed to start background audio: "

# Debian 12's desktop-file-validate (0.26) predates version 1.5 of the desktop
# entry format, which added SingleMainWindow, and takes the key for an unknown
# extension. Newer validators accept it; this one complaint is all we forgive.
KNOWN_OLD_VALIDATOR_COMPLAINT = (
    'error: file contains key "SingleMainWindow" in group "Desktop Entry", '
    'but keys extending the format should start with "X-"'
)


class Checks:
    def __init__(self):
        self.failures = []
        self.passed = 0

    def check(self, condition, what):
        if condition:
            self.passed += 1
            print(f"PASS: {what}")
        else:
            self.failures.append(what)
            print(f"FAIL: {what}")
        return condition


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=90, **kwargs)


def show(result):
    for stream in (result.stdout, result.stderr):
        if stream.strip():
            print("    " + stream.strip().replace("\n", "\n    "))


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


def validate_desktop_entry(checks, path):
    result = run(["desktop-file-validate", "--no-hints", path])
    complaints = [line for line in result.stdout.splitlines() + result.stderr.splitlines() if line.strip()]
    unexpected = [line for line in complaints if not line.endswith(KNOWN_OLD_VALIDATOR_COMPLAINT)]
    if unexpected:
        show(result)
    checks.check(not unexpected and (result.returncode == 0 or complaints),
                 f"desktop-file-validate accepts {os.path.basename(path)}")


def validate_metainfo(checks, path):
    result = run(["appstreamcli", "validate", "--no-net", "--strict", path])
    if result.returncode != 0:
        show(result)
    checks.check(result.returncode == 0, f"appstreamcli validate --no-net --strict accepts {os.path.basename(path)}")


def check_sources_agree(checks, data_dir, app_id, version):
    entry = read_desktop_entry(os.path.join(data_dir, f"{app_id}.desktop"))
    checks.check(entry.get("Exec", "").split()[:1] == [BINARY], f"the desktop entry starts {BINARY}")
    checks.check(entry.get("Icon") == app_id, "the desktop entry's icon is named by the application id")
    checks.check(entry.get("SingleMainWindow") == "true", "the desktop entry says the app has a single main window")
    checks.check("Mobile" in entry.get("X-Purism-FormFactor", "").split(";")
                 and "handset" in entry.get("X-KDE-FormFactor", "").split(";"),
                 "the desktop entry offers the app on phones")

    component = ElementTree.parse(os.path.join(data_dir, f"{app_id}.metainfo.xml")).getroot()
    checks.check(component.findtext("id") == app_id, "the metainfo's component id is the application id")
    checks.check(component.findtext("launchable[@type='desktop-id']") == f"{app_id}.desktop",
                 "the metainfo launches the installed desktop entry")
    checks.check(component.findtext("provides/binary") == BINARY, f"the metainfo provides the binary {BINARY}")
    releases = component.findall("releases/release")
    checks.check(bool(releases) and releases[0].get("version") == version,
                 f"the newest release in the metainfo is the project's version {version}")

    icon = ElementTree.parse(os.path.join(data_dir, f"{app_id}.svg")).getroot()
    view_box = icon.get("viewBox", "").split()
    checks.check(icon.tag == "{http://www.w3.org/2000/svg}svg" and len(view_box) == 4 and view_box[2] == view_box[3],
                 "the icon is an SVG drawing on a square canvas")


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def check_screenshots(checks, metainfo_path, screenshots_dir):
    """Every screenshot the metainfo shows is a file committed under the
    screenshots folder, at the size the metainfo declares."""
    component = ElementTree.parse(metainfo_path).getroot()
    images = component.findall("screenshots/screenshot/image")
    checks.check(bool(images), "the metainfo shows screenshots")
    folder = "/" + os.path.basename(os.path.normpath(screenshots_dir)) + "/"
    for image in images:
        url = (image.text or "").strip()
        name = url.rsplit("/", 1)[-1]
        path = os.path.join(screenshots_dir, name)
        size = png_size(path) if url.startswith("https://") and folder in url and os.path.isfile(path) else None
        declared = (int(image.get("width", "0")), int(image.get("height", "0")))
        checks.check(size == declared, f"the screenshot {url} is a committed {declared[0]}x{declared[1]} PNG")


def check_installed_file_type(checks, prefix, app_id):
    """The shared week's type, as the desktop's MIME database reads it, is the
    one the desktop entry opens."""
    mime = os.path.join(prefix, "share", "mime")
    result = run(["update-mime-database", mime])
    if result.returncode != 0:
        show(result)
    globs = ""
    if os.path.exists(os.path.join(mime, "globs2")):
        with open(os.path.join(mime, "globs2"), encoding="utf-8") as f:
            globs = f.read()
    types = [line.split(":")[1] for line in globs.splitlines()
             if not line.startswith("#") and line.endswith(":*.korvalo-week.json")]
    entry = read_desktop_entry(os.path.join(prefix, "share", "applications", f"{app_id}.desktop"))
    declared = [t for t in entry.get("MimeType", "").split(";") if t]
    checks.check(len(types) == 1 and declared == types,
                 f"*.korvalo-week.json is a type of its own that the desktop entry opens: {types} {declared}")
    checks.check("%f" in entry.get("Exec", "").split()[1:], "the desktop entry passes the file it opens")


def check_install(checks, cmake, build_dir, app_id, version):
    expected = {
        f"bin/{BINARY}",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        f"share/mime/packages/{app_id}.xml",
    }
    with tempfile.TemporaryDirectory(prefix="korvalo-install-") as prefix:
        environment = dict(os.environ)
        environment.pop("DESTDIR", None)  # the prefix alone decides where files land
        result = run([cmake, "--install", build_dir, "--prefix", prefix], env=environment)
        if result.returncode != 0:
            show(result)
        if not checks.check(result.returncode == 0, f"cmake --install into a fresh prefix"):
            return

        installed = set()
        for directory, _, files in os.walk(prefix):
            for name in files:
                installed.add(os.path.relpath(os.path.join(directory, name), prefix))
        # The modules go into the program's own folder under the library
        # directory, whose name depends on the configured prefix.
        modules = []
        for module in (AUDIO_MODULE, CALENDAR_MODULE):
            found = sorted(path for path in installed
                           if path.startswith("lib") and path.endswith(f"/korvalo/{module}"))
            checks.check(len(found) == 1, f"the prefix holds {module} in a korvalo folder under lib: {found}")
            modules += found
        missing = sorted(expected - installed)
        stray = sorted(installed - expected - set(modules))
        for path in missing:
            print(f"    missing: {path}")
        for path in stray:
            print(f"    not expected: {path}")
        checks.check(not missing and not stray, "the prefix holds the program, desktop entry, metainfo and icon")

        program = os.path.join(prefix, "bin", BINARY)
        checks.check(os.access(program, os.X_OK), "the installed program is executable")
        # Run from outside the build tree: nothing may be looked up there.
        result = run([program, "--version"], cwd=prefix, env=environment)
        if result.returncode != 0:
            show(result)
        checks.check(result.returncode == 0 and result.stdout.strip() == f"{BINARY} {version}",
                     f"the installed program reports version {version}")

        check_installed_audio(checks, program, prefix, environment)
        check_installed_calendar(checks, program, prefix, environment)
        check_installed_file_type(checks, prefix, app_id)

        # The installed metainfo, desktop entry and icon checked together.
        result = run(["appstreamcli", "validate-tree", "--no-net", "--strict", prefix])
        if result.returncode != 0:
            show(result)
        checks.check(result.returncode == 0, "appstreamcli validate-tree accepts the installed prefix")


def check_installed_audio(checks, program, prefix, environment):
    """The installed program, started in its demo (which tracks at once),
    loads the installed audio module. With no sound server the module itself
    refuses with "cannot connect to the sound server (...)"; a program that did not find the
    module would name the module instead."""
    with tempfile.TemporaryDirectory(prefix="korvalo-runtime-") as runtime:
        os.chmod(runtime, 0o700)
        env = dict(environment)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "HOME": runtime,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(runtime, "config"),
            "XDG_DATA_HOME": os.path.join(runtime, "data"),
            "PULSE_SERVER": "unix:" + os.path.join(runtime, "no-server"),
        })
        env.pop("PIPEWIRE_REMOTE", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("DISPLAY", None)
        process = subprocess.Popen([program, "--demo"], cwd=prefix, env=env, text=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        reason = None
        # A program that never tracks (or hangs) must not hang the check.
        watchdog = threading.Timer(30, process.kill)
        watchdog.start()
        try:
            for line in process.stderr:
                if line.startswith(AUDIO_FAILURE):
                    reason = line[len(AUDIO_FAILURE):].strip()
                    break
        finally:
            watchdog.cancel()
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        from_module = reason is not None and reason.startswith("cannot connect to the sound server (")
        if not from_module:
            print(f"    the background audio failed with: {reason}")
        checks.check(from_module,
                     "the installed program loads its installed audio module")


def check_installed_calendar(checks, program, prefix, environment):
    """The installed program writes a calendar from the command line, which
    takes its installed calendar module: an empty week is refused by the
    module itself ("the week has no lessons ..."); a program that did not
    find the module would name the module instead."""
    with tempfile.TemporaryDirectory(prefix="korvalo-calendar-") as home:
        env = dict(environment)
        env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                    "XDG_DATA_HOME": os.path.join(home, "data")})
        result = run([program, "--export-ics", os.path.join(home, "week.ics")], cwd=prefix, env=env)
        from_module = result.returncode == 1 and result.stderr.startswith("korvalo: the week has no lessons between ")
        if not from_module:
            show(result)
        checks.check(from_module, "the installed program loads its installed calendar module")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True, help="the folder with the desktop entry, metainfo and icon")
    parser.add_argument("--screenshots-dir", required=True, help="the folder the metainfo's screenshots point into")
    parser.add_argument("--build-dir", required=True, help="a configured and built tree to install from")
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()

    checks = Checks()
    validate_desktop_entry(checks, os.path.join(args.source_dir, f"{args.app_id}.desktop"))
    validate_metainfo(checks, os.path.join(args.source_dir, f"{args.app_id}.metainfo.xml"))
    check_sources_agree(checks, args.source_dir, args.app_id, args.version)
    check_screenshots(checks, os.path.join(args.source_dir, f"{args.app_id}.metainfo.xml"), args.screenshots_dir)
    check_install(checks, args.cmake, args.build_dir, args.app_id, args.version)

    print(f"{checks.passed} passed, {len(checks.failures)} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
