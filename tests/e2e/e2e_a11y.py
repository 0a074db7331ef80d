#!/usr/bin/python3
"""What a screen reader gets from the real Korvalo, screen by screen.

Reads the accessibility tree of the running app (Xvfb, private session bus,
Qt's AT-SPI bridge, pyatspi) on each screen: the editor with a full day, the
editor on an empty day, each sheet and the time picker open, and the tracking
overlay. Every control shown is written as one line (role, name, description,
the states that matter to a listener, a value's range) and the whole table is
compared with a11y_tree.golden; on a difference the test prints a diff.

Besides the table it checks that what is reported is also what happens: a
disabled control's press action does nothing, and nothing of the editor can
be used while a sheet is open.

Run by CTest as:  e2e_a11y.py --app /path/to/korvalo
After a deliberate change to what is exported, write the table anew with
    e2e_a11y.py --app /path/to/korvalo --update
and review the change to tests/e2e/a11y_tree.golden like any other.
"""
import argparse
import difflib
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_week  # noqa: E402
import school_day_clock  # noqa: E402
import stored_week  # noqa: E402
from e2e_week import expect  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "a11y_tree.golden")
# The states a listener hears; the rest (showing, visible, …) only decide
# whether a node is listed at all.
HEARD_STATES = ("sensitive", "checkable", "checked", "selected", "modal", "editable")


def write_week(first_bell_unix):
    """Monday: a lesson with a room, one without, a break; the rest empty."""
    stored_week.write(os.environ["XDG_CONFIG_HOME"], first_bell_unix, {0: [
        stored_week.item("LESSON", "Алгебра", "301", 45, "triangle.fill"),
        stored_week.item("BREAK", "Перемена", "", 10, "cup.and.saucer.fill"),
        stored_week.item("LESSON", "История", "", 45, "book.fill")]})


def clock_free(text):
    """Clock times and countdowns depend on when the test runs."""
    return re.sub(r"\d{1,2}:\d{2}(:\d{2})?", "ЧЧ:ММ", text)


class Reader:
    def __init__(self, person):
        self.person = person
        self.pyatspi = person.pyatspi

    def settled_table(self, timeout=10):
        """The table once a sheet has slid into place: two reads a moment
        apart that agree (mid-slide, a sheet's lower controls are not yet
        shown)."""
        deadline = time.monotonic() + timeout
        last = self.table()
        while True:
            time.sleep(0.4)
            now = self.table()
            if now == last or time.monotonic() > deadline:
                return now
            last = now

    def table(self):
        """One line per node shown, indented by depth."""
        pyatspi = self.pyatspi
        lines = []

        def walk(node, depth):
            if node is None or depth > 60 or not self.person.showing(node):
                return
            states = node.getState()
            heard = [s for s in HEARD_STATES
                     if states.contains(getattr(pyatspi, "STATE_" + s.upper()))]
            line = "%s%s «%s»" % ("  " * depth, node.getRoleName(), clock_free(node.name))
            if node.description and depth > 0:  # the app's own is the path it was started from
                line += " (%s)" % clock_free(node.description)
            if heard:
                line += " [%s]" % " ".join(heard)
            value = self.value(node)
            if value is not None:
                line += " value %g..%g" % (value.minimumValue, value.maximumValue)
            lines.append(line)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)

        walk(self.person.root, 0)
        return lines

    @staticmethod
    def value(node):
        try:
            return node.queryValue()
        except NotImplementedError:
            return None

    def find(self, predicate, what):
        return self.person.wait_for_node(predicate, what)

    def named(self, role, name, what=None):
        return self.find(lambda n: n.getRole() == role and n.name == name and self.person.showing(n),
                         what or name)

    def sensitive(self, node):
        return node.getState().contains(self.pyatspi.STATE_SENSITIVE)

    def press(self, node):
        """Presses through AT-SPI, whatever the node says of itself."""
        self.person.act(node, "Press")


def key(person, name):
    subprocess.run(["xdotool", "windowfocus", "--sync", person.window_id], check=True, timeout=30)
    subprocess.run(["xdotool", "key", "--delay", "50", name], check=True, timeout=30)


def scenario(person, screens):
    pyatspi = person.pyatspi
    # On a Monday (today's tab shows "Только на сегодня…") ten minutes after
    # the first bell: tracking Monday lands in its first lesson.
    write_week(school_day_clock.local_unix("08:50:00"))
    person.start_app(school_day_clock.app_env("09:00:00"))
    reader = Reader(person)
    tab = lambda name: reader.find(  # noqa: E731
        lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB and n.name == name and person.showing(n), "the tab " + name)
    titles = {"Алгебра", "Перемена", "История"}

    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена", "История"], "Monday's cards")
    screens["editor, full day"] = reader.table()

    # The first card cannot move up: its press must do nothing. AT-SPI calls
    # reach the app in order, so once the later tab press shows, the move up
    # has been handled.
    up = person.card_control("Алгебра", "Переместить вверх")
    expect(not reader.sensitive(up), "the first card's move up is reported as usable")
    reader.press(up)
    reader.press(tab("Вторник"))
    person.wait_for(lambda: tab("Вторник").getState().contains(pyatspi.STATE_SELECTED), "Tuesday selected")
    screens["editor, empty day"] = reader.table()

    # The greyed start button on an empty day starts nothing.
    start = reader.named(pyatspi.ROLE_PUSH_BUTTON, "Запустить расписание")
    expect(not reader.sensitive(start), "the start button of an empty day is reported as usable")
    reader.press(start)
    reader.press(tab("Понедельник"))
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена", "История"],
                    "Monday back, its cards unmoved by the disabled move up")
    expect(not person.nodes(lambda n: person.is_button(n, "Выключить трекинг")),
           "the disabled start button started tracking")

    # Each sheet is a named modal dialog; nothing of the editor behind it can be used.
    for opener, sheet in (("Добавить урок", "Новый урок"), ("Добавить перемену", "Новая перемена"),
                          ("О приложении", "О приложении"), ("Настройки", "Настройки")):
        reader.press(reader.named(pyatspi.ROLE_PUSH_BUTTON, opener))
        dialog = reader.named(pyatspi.ROLE_DIALOG, sheet, "the sheet " + sheet)
        expect(dialog.getState().contains(pyatspi.STATE_MODAL), "the sheet %s is not modal" % sheet)
        person.wait_for(lambda: not reader.sensitive(start), "the editor behind %s out of use" % sheet)
        screens["sheet " + sheet] = reader.settled_table()
        if sheet == "Новый урок":
            # The length slider tells its range and takes a value from a screen
            # reader as from a drag: snapped to its steps, shown beside it.
            slider = reader.find(lambda n: n.getRole() == pyatspi.ROLE_SLIDER and person.showing(n), "the slider")
            value = reader.value(slider)
            expect((value.minimumValue, value.maximumValue, value.currentValue) == (5, 90, 45),
                   "the slider reads %g..%g at %g" % (value.minimumValue, value.maximumValue, value.currentValue))
            value.currentValue = 62
            person.wait_for(lambda: reader.value(slider).currentValue == 60 and person.nodes(
                lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == "60 мин" and person.showing(n)),
                "the length set to 60 minutes through the screen reader")
        reader.press(start)
        key(person, "Escape")
        person.wait_for(lambda: not person.nodes(
            lambda n: n.getRole() == pyatspi.ROLE_DIALOG and person.showing(n)), "the sheet %s closed" % sheet)
        expect(not person.nodes(lambda n: person.is_button(n, "Выключить трекинг")),
               "the start button behind the sheet %s started tracking" % sheet)

    reader.press(reader.named(pyatspi.ROLE_PUSH_BUTTON, "Первый звонок"))
    reader.named(pyatspi.ROLE_DIALOG, "Первый звонок", "the time picker")
    screens["time picker"] = reader.settled_table()
    key(person, "Escape")
    person.wait_for(lambda: not person.nodes(
        lambda n: n.getRole() == pyatspi.ROLE_DIALOG and person.showing(n)), "the time picker closed")

    reader.press(start)
    ring = reader.find(lambda n: n.getRole() == pyatspi.ROLE_PROGRESS_BAR and person.showing(n), "the ring")
    value = reader.value(ring)
    expect(value is not None, "the ring has no value")
    expect(value.minimumValue < value.currentValue < value.maximumValue,
           "ten minutes into a lesson the ring's value %g lies outside %g..%g"
           % (value.currentValue, value.minimumValue, value.maximumValue))
    person.wait_for(lambda: not person.nodes(lambda n: person.is_button(n, "Добавить урок")),
                    "the overlay covering the editor")
    screens["tracking overlay"] = reader.settled_table()
    person.quit_app()


def render(screens):
    out = []
    for name, lines in screens.items():
        out.append("== " + name)
        out.extend(lines)
    return "\n".join(out) + "\n"


def inner(app, update):
    screens = {}
    code = e2e_week.play(app, lambda person: scenario(person, screens), "e2e_a11y: every screen was read")
    if code != 0:
        return code
    actual = render(screens)
    if update:
        with open(GOLDEN, "w", encoding="utf-8") as f:
            f.write(actual)
        print("wrote " + GOLDEN)
        return 0
    with open(GOLDEN, encoding="utf-8") as f:
        expected = f.read()
    if actual != expected:
        sys.stderr.writelines(difflib.unified_diff(
            expected.splitlines(True), actual.splitlines(True), "a11y_tree.golden", "the app now"))
        print("FAILED: the accessibility tree differs from tests/e2e/a11y_tree.golden"
              " (after a deliberate change: e2e_a11y.py --app KORVALO --update)", file=sys.stderr)
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--inner", action="store_true")
    parser.add_argument("--update", action="store_true", help="write the golden table from this run")
    args = parser.parse_args()
    app = os.path.abspath(args.app)
    if args.inner:
        return inner(app, args.update)
    return e2e_week.outer(app, script=__file__, extra_args=["--update"] if args.update else [])


if __name__ == "__main__":
    sys.exit(main())
