#!/usr/bin/python3
"""Uses the real Korvalo as a person would, through its accessibility tree.

On a virtual display (Xvfb) with a private session bus that can start only
the accessibility bus, the app runs on xcb with Qt's AT-SPI bridge on. The
scenario adds two lessons and a break, moves one, deletes one, changes the
first bell, starts tracking and sees the overlay, stops it, quits, starts the
app again and reads the week back as it was left.

Run by CTest as:  e2e_week.py --app /path/to/korvalo
The outer run prepares the display and the bus and re-runs this file with
--inner inside dbus-run-session; everything started is ended by its PID.
"""
import argparse
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

A11Y_SERVICE = "/usr/share/dbus-1/services/org.a11y.Bus.service"
# Every wait is for a state to appear; this cap only ends a wait that would
# hang. It is no budget: a sanitizer build under load may take many seconds
# for what takes one on a quiet machine.
STEP_TIMEOUT = 180.0


# --------------------------------------------------------------------------
# Outer run: display, bus, private home.

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir={tmp}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def free_display_number():
    """A display number that no X server answers on, here or in another
    sandbox on this machine: X clients try the abstract socket first, which
    is shared beyond this /tmp, so a free lock file alone is not enough."""
    rng = random.SystemRandom()
    for _ in range(200):
        number = rng.randrange(100, 30000)
        if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            return number
        finally:
            probe.close()
    sys.exit("no free X display number")


def start_xvfb(timeout_seconds, log):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["timeout", str(timeout_seconds), "Xvfb", ":%d" % free_display_number(), "-displayfd", str(write_end),
         "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         # Without it the server resets whenever its last client leaves (a
         # probe, the accessibility bus launcher), and a client connecting
         # during the reset is dropped: the app would fail to open the display.
         "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        xvfb.wait()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def outer(app, script=None, extra_args=(), hang_guard_seconds=480):
    """Prepares the display, the bus and a private home, and runs `script`
    (this file when not given) with --inner inside them, ending it should it
    still run after hang_guard_seconds."""
    script = os.path.abspath(script or __file__)
    if not os.path.exists(A11Y_SERVICE):
        sys.exit("the accessibility bus service is not installed (at-spi2-core)")
    tmp = tempfile.mkdtemp(prefix="korvalo-e2e-")
    xvfb = None
    try:
        services = os.path.join(tmp, "services")
        os.makedirs(services)
        shutil.copy(A11Y_SERVICE, services)
        config = os.path.join(tmp, "session.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(tmp=tmp, services=services))
        home = os.path.join(tmp, "home")
        runtime = os.path.join(tmp, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        os.chmod(runtime, 0o700)

        xvfb_log = open(os.path.join(tmp, "xvfb.log"), "w")
        xvfb, display = start_xvfb(hang_guard_seconds + 120, xvfb_log)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "XDG_", "WAYLAND_", "QT_", "AT_SPI"))}
        env.update({
            "DISPLAY": display,
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        result = subprocess.run(
            ["timeout", str(hang_guard_seconds), "dbus-run-session", "--config-file=" + config, "--",
             "/usr/bin/python3", script, "--inner", "--app", app, *extra_args],
            env=env)
        if result.returncode != 0:
            xvfb_log.flush()
            state = "still running" if xvfb.poll() is None else "ended with %s" % xvfb.returncode
            print("Xvfb on %s %s; its log:" % (display, state), file=sys.stderr)
            with open(os.path.join(tmp, "xvfb.log")) as f:
                sys.stderr.write(f.read()[-3000:])
        return result.returncode
    finally:
        if xvfb is not None:
            xvfb.terminate()
            try:
                xvfb.wait(10)
            except subprocess.TimeoutExpired:
                xvfb.kill()
                xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


# --------------------------------------------------------------------------
# Inner run: the person.

class StepFailed(Exception):
    pass


class Person:
    def __init__(self, app_path):
        import pyatspi  # only inside the prepared session
        self.pyatspi = pyatspi
        self.app_path = app_path
        self.process = None
        self.root = None
        self.window_id = None

    # -- the app's life -----------------------------------------------------

    def start_app(self, extra_env=None, stderr=None):
        env = dict(os.environ)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        env.update(extra_env or {})
        self.process = subprocess.Popen([self.app_path], env=env, stderr=stderr)
        name = os.path.basename(self.app_path)
        self.root = self.wait_for(lambda: self._find_app(name), "the app in the accessibility tree")
        self.wait_for_node(lambda n: self.is_button(n, "Добавить урок"), "the editor")
        self.window_id = self._window_id()

    def quit_app(self):
        # As a session ending would: a polite signal, then an orderly exit.
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise StepFailed("the app did not quit on SIGTERM")
        self.process = None
        self.root = None
        if code != 0:
            raise StepFailed("the app quit with exit code %d" % code)

    def kill_app(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def _find_app(self, name):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            try:
                if child is not None and child.name == name and child.get_process_id() == self.process.pid:
                    return child
            except Exception:
                continue
        return None

    def _window_id(self):
        out = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.process.pid)],
                             capture_output=True, text=True, timeout=30).stdout.split()
        if not out:
            raise StepFailed("no X window for the app")
        return out[-1]

    # -- finding things -----------------------------------------------------

    def wait_for(self, probe, what, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            if self.process is not None and self.process.poll() is not None:
                raise StepFailed("the app ended (exit code %s) while waiting for %s"
                                 % (self.process.returncode, what))
            try:
                found = probe()
            except Exception:  # a node vanishing mid-walk; look again
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise StepFailed("timed out waiting for " + what)
            time.sleep(0.05)

    def nodes(self, predicate):
        found = []

        def walk(node, depth):
            if node is None or depth > 60:
                return
            try:
                if predicate(node):
                    found.append(node)
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:
                return

        walk(self.root, 0)
        return found

    def wait_for_node(self, predicate, what, timeout=STEP_TIMEOUT):
        return self.wait_for(lambda: (self.nodes(predicate) or [None])[0], what, timeout)

    def showing(self, node):
        states = node.getState()
        return states.contains(self.pyatspi.STATE_SHOWING) and states.contains(self.pyatspi.STATE_VISIBLE)

    def is_button(self, node, name):
        return node.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and node.name == name and self.showing(node)

    def y(self, node):
        return node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS).y

    def center_y(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.y + extents.height / 2

    # -- doing things -------------------------------------------------------

    def act(self, node, *names):
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in names:
                if not action.doAction(i):
                    raise StepFailed("action %s on %r refused" % (action.getName(i), node.name))
                return
        raise StepFailed("%r has none of the actions %s" % (node.name, names))

    def press(self, name):
        button = self.wait_for_node(lambda n: self.is_button(n, name), "the button " + name)
        if not button.getState().contains(self.pyatspi.STATE_ENABLED):
            raise StepFailed("the button %s is disabled" % name)
        self.act(button, "Press", "press", "click")

    def type_into(self, label, text):
        field = self.wait_for_node(
            lambda n: n.getRole() in (self.pyatspi.ROLE_TEXT, self.pyatspi.ROLE_ENTRY)
            and n.name == label and self.showing(n), "the field " + label)
        # xdotool types a Cyrillic letter by remapping a spare key to it, and
        # now and then the key arrives before the app has seen the new
        # mapping and is lost. So each letter is typed and checked, and typed
        # again when it did not arrive, as a person would fix a typo.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], check=True, timeout=30)
        self.act(field, "SetFocus", "setFocus")
        self.wait_for(lambda: field.getState().contains(self.pyatspi.STATE_FOCUSED), label + " focused")
        if self.field_text(field):
            subprocess.run(["xdotool", "key", "--delay", "50", "ctrl+a", "BackSpace"], check=True, timeout=30)
            self.wait_for(lambda: self.field_text(field) == "", label + " cleared")
        for i, letter in enumerate(text):
            typed = text[:i + 1]
            for _ in range(5):
                subprocess.run(["xdotool", "type", "--delay", "50", letter], check=True, timeout=30)
                try:
                    self.wait_for(lambda: self.field_text(field) == typed, "%r in %s" % (typed, label), timeout=1)
                    break
                except StepFailed:
                    if self.field_text(field) != text[:i]:
                        raise StepFailed("typing %r into %s gave %r" % (text, label, self.field_text(field)))
            else:
                raise StepFailed("the letter %r never reached %s" % (letter, label))

    def field_text(self, field):
        t = field.queryText()
        return t.getText(0, t.characterCount)

    # -- reading the screen -------------------------------------------------

    def labels(self):
        return self.nodes(lambda n: n.getRole() in (self.pyatspi.ROLE_STATIC, self.pyatspi.ROLE_LABEL)
                          and self.showing(n))

    def card_titles(self, titles):
        """The cards of the selected day, top to bottom, by their titles."""
        found = [(self.y(n), n.name) for n in self.labels() if n.name in titles]
        return [name for _, name in sorted(found)]

    def card_control(self, title, control):
        """The control (move up, delete, move down) on the card titled `title`:
        each is named with its card's title ("Удалить: Алгебра"), a break's
        with its length and neighbour after it ("Удалить: Перемена 10 мин,
        после Алгебра")."""
        label = self.wait_for_node(lambda n: n.name == title and n.getRole() in (
            self.pyatspi.ROLE_STATIC, self.pyatspi.ROLE_LABEL) and self.showing(n), "the card " + title)
        cy = self.center_y(label)
        named = "%s: %s" % (control, title)
        controls = self.nodes(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and self.showing(n) and (
            n.name == named or n.name.startswith(named + " ") or n.name.startswith(named + ",")))
        if not controls:
            raise StepFailed("no %s controls" % control)
        return min(controls, key=lambda n: abs(self.center_y(n) - cy))

    def first_bell(self):
        picker = self.wait_for_node(lambda n: self.is_button(n, "Первый звонок"), "the first-bell picker")
        return picker.description

    def dump(self):
        lines = []

        def walk(node, depth):
            if node is None or depth > 40:
                return
            try:
                lines.append("%s%s %r %r" % ("  " * depth, node.getRoleName(), node.name, node.description))
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:
                return

        walk(self.root, 0)
        return "\n".join(lines)


def expect(condition, message):
    if not condition:
        raise StepFailed(message)


def scenario(person):
    titles = {"Алгебра", "История", "Перемена"}

    person.start_app()
    expect(person.card_titles(titles) == [], "a fresh Monday has no items")
    expect(person.first_bell() == "08:30", "a fresh day rings at 08:30, not " + person.first_bell())

    # Two lessons and a break.
    for title, room in (("Алгебра", "301"), ("История", "112")):
        person.press("Добавить урок")
        person.type_into("НАЗВАНИЕ", title)
        person.type_into("КАБИНЕТ", room)
        person.press("Создать урок")
        person.wait_for(lambda: title in person.card_titles(titles), "the card " + title)
    person.press("Добавить перемену")
    person.press("Создать перемену")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "История", "Перемена"],
                    "the three cards in order")

    # The break moves up between the lessons; then the history lesson goes.
    person.act(person.card_control("Перемена", "Переместить вверх"), "Press")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена", "История"],
                    "the break moved up")
    person.act(person.card_control("История", "Удалить"), "Press")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена"], "История deleted")

    # The first bell an hour later.
    person.press("Первый звонок")
    hours = person.wait_for_node(lambda n: n.name == "Часы" and person.showing(n), "the hour wheel")
    person.act(hours, "Increase", "increase")
    person.wait_for(lambda: person.first_bell() == "09:30", "the first bell at 09:30")
    subprocess.run(["xdotool", "key", "--window", person.window_id, "Escape"], check=True, timeout=30)
    person.wait_for(lambda: not person.nodes(lambda n: n.name == "Часы" and person.showing(n)),
                    "the hour wheel closed")

    # Tracking: the overlay slides in, and out again when stopped.
    person.press("Запустить расписание")
    person.wait_for_node(lambda n: n.name == "Live Трекинг" and person.showing(n), "the tracking overlay")
    person.wait_for_node(lambda n: n.name == "Пн — Расписание" and person.showing(n), "the tracked day")
    stops = person.nodes(lambda n: person.is_button(n, "Выключить трекинг"))
    expect(stops, "a stop button on the overlay")
    person.act(stops[0], "Press")
    person.wait_for(lambda: not person.nodes(lambda n: n.name == "Live Трекинг" and person.showing(n)),
                    "the overlay gone")
    person.wait_for_node(lambda n: person.is_button(n, "Запустить расписание"), "the start button again")

    person.quit_app()

    # Another day: the week is as it was left.
    person.start_app()
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена"], "the week read back")
    expect(person.first_bell() == "09:30", "the first bell read back as " + person.first_bell())
    rooms = [n.name for n in person.labels() if "301" in n.name]
    expect(rooms, "the room of Алгебра read back")
    person.quit_app()


def play(app, scenario, success):
    """Runs scenario(person) on the app; on a failed step prints why and the
    accessibility tree, always ends the app; prints `success` and returns 0
    when every step passed."""
    person = Person(app)
    try:
        scenario(person)
    except StepFailed as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        if person.root is not None:
            print(person.dump(), file=sys.stderr)
        return 1
    finally:
        person.kill_app()
    print(success)
    return 0


def run_script(script, scenario, success):
    """The command line of a scenario script: --app PATH prepares the display,
    bus and home and runs the script again inside them with --inner, which
    plays `scenario` and reports `success`."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--inner", action="store_true")
    args = parser.parse_args()
    app = os.path.abspath(args.app)
    return play(app, scenario, success) if args.inner else outer(app, script)


def main():
    return run_script(__file__, scenario, "e2e_week: the week came back as it was left")


if __name__ == "__main__":
    sys.exit(main())
