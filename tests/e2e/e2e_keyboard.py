#!/usr/bin/python3
"""Uses the real Korvalo with the keyboard alone, through its accessibility tree.

Adds a lesson with a room and a break, moves and deletes cards, undoes and
redoes the delete (Ctrl+Z, Ctrl+Shift+Z) and reads the stored week, picks a theme,
types the first bell, adds a lesson by its suggested title, starts and stops
tracking, pressing only keys (xdotool, never the pointer).
After every key it reads which control has keyboard focus (the AT-SPI focused
state) and fails the moment nothing has it: focus is never lost, and after
each step it is where the pupil would look for it.

Run by CTest as:  e2e_keyboard.py --app /path/to/korvalo
The display, the bus and the private home are those of e2e_week.py.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_week  # noqa: E402
from e2e_week import StepFailed, expect  # noqa: E402

MAX_TABS = 40  # more than any screen's controls between two stops of a walk


class KeyboardPerson:
    def __init__(self, person):
        self.p = person
        self.at = person.pyatspi

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True, timeout=30)

    def focused(self):
        found = self.p.nodes(lambda n: n.getState().contains(self.at.STATE_FOCUSED) and self.p.showing(n))
        # Focus scopes around the focused control (a sheet, the overlay) report
        # focus too: the control is the innermost one, last in tree order.
        return found[-1] if found else None

    def describe(self, node):
        return "nothing" if node is None else "%s %r" % (node.getRoleName(), node.name)

    def expect_focus(self, name, what, role=None):
        """Waits until the control named `name` has focus; fails on any other."""
        def probe():
            node = self.focused()
            if node is not None and node.name == name and (role is None or node.getRole() == role):
                return node
            return None
        try:
            return self.p.wait_for(probe, "focus on %s (%s)" % (name, what), timeout=10)
        except StepFailed:
            raise StepFailed("after %s focus is on %s, not on %r" % (what, self.describe(self.focused()), name))

    def press_key_expect(self, key, name, what, role=None):
        self.key(key)
        return self.expect_focus(name, what, role)

    def tab_to(self, name, backwards=False, role=None):
        """Tabs until `name` has focus, checking at each stop that something has it."""
        for _ in range(MAX_TABS):
            self.key("shift+Tab" if backwards else "Tab")
            node = self.p.wait_for(self.focused, "some control focused after Tab", timeout=10)
            if node.name == name and (role is None or node.getRole() == role):
                return node
        raise StepFailed("%d Tabs never reached %r" % (MAX_TABS, name))

    def expect_card(self, title, what):
        """Waits until the card of `title` itself has focus: a button read
        with its title first (its times and room follow)."""
        def probe():
            node = self.focused()
            if node is not None and node.getRole() == self.at.ROLE_PUSH_BUTTON and (
                    node.name == title or node.name.startswith(title + ",")):
                return node
            return None
        try:
            return self.p.wait_for(probe, "focus on the card %s (%s)" % (title, what), timeout=10)
        except StepFailed:
            raise StepFailed("after %s focus is on %s, not on the card %r"
                             % (what, self.describe(self.focused()), title))

    def type_text(self, field, text):
        # xdotool types a Cyrillic letter by remapping a spare key, and now and
        # then the key beats the new mapping: each letter is checked and typed
        # again if it did not arrive.
        for i, letter in enumerate(text):
            typed = text[:i + 1]
            for _ in range(5):
                subprocess.run(["xdotool", "type", "--delay", "50", letter], check=True, timeout=30)
                try:
                    # A lost key never arrives; a slow one (a loaded machine) does,
                    # so the wait is long enough not to type it twice.
                    self.p.wait_for(lambda: self.p.field_text(field) == typed, repr(typed), timeout=4)
                    break
                except StepFailed:
                    now = self.p.field_text(field)
                    if now == typed:
                        break
                    if now != text[:i]:
                        raise StepFailed("typing %r gave %r" % (text, now))
            else:
                raise StepFailed("the letter %r never arrived" % letter)


def stored_ids():
    """The ids of the stored week's items, in stored order, from the settings file."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "korvalo", "korvalo.ini")
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    line = next((line for line in text.splitlines() if line.startswith("weekly_schedule_v1=")), "")
    return re.findall(r'id\\?"\s*:\s*\\?"([0-9A-Fa-f-]{36})', line)


def scenario(person):
    titles = {"Алгебра", "Перемена"}
    person.start_app()
    subprocess.run(["xdotool", "windowfocus", "--sync", person.window_id], check=True, timeout=30)
    kb = KeyboardPerson(person)
    at = person.pyatspi

    # A lesson with a room: Ctrl+N opens the sheet on its title.
    title = kb.press_key_expect("ctrl+n", "НАЗВАНИЕ", "Ctrl+N")
    kb.type_text(title, "Алгебра")
    room = kb.press_key_expect("Tab", "КАБИНЕТ", "Tab from the title")
    kb.type_text(room, "301")
    kb.tab_to("Создать урок")
    kb.press_key_expect("Return", "Добавить урок", "creating the lesson")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра"], "the lesson's card")
    expect([n for n in person.labels() if n.name == "301"], "the room on the card")

    # A break, from its button; focus comes back to that button.
    kb.press_key_expect("Tab", "Добавить перемену", "Tab from Добавить урок")
    kb.press_key_expect("space", "ДЛИТЕЛЬНОСТЬ ПЕРЕМЕНЫ", "opening the break sheet", at.ROLE_SLIDER)
    kb.tab_to("Создать перемену")
    kb.press_key_expect("Return", "Добавить перемену", "creating the break")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Перемена"], "the break's card")

    # The break moves to the top: its own move-up button is then disabled, so
    # focus stays on the card through its move-down button.
    # A break's controls name it with its length and neighbour.
    kb.tab_to("Переместить вверх: Перемена 10 мин, после Алгебра", backwards=True)
    kb.press_key_expect("Return", "Переместить вниз: Перемена 10 мин, перед Алгебра", "moving the break to the top")
    person.wait_for(lambda: person.card_titles(titles) == ["Перемена", "Алгебра"], "the break on top")

    # Deleting the break puts focus on the neighbouring card itself, not on
    # its delete button (a second Return would delete that one too).
    ids_before = person.wait_for(stored_ids, "two items stored")
    expect(len(ids_before) == 2, "two items stored, not %r" % ids_before)
    kb.press_key_expect("shift+Tab", "Удалить: Перемена 10 мин, перед Алгебра", "Shift+Tab to the break's delete")
    kb.key("Return")
    kb.expect_card("Алгебра", "deleting the break")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра"], "the break deleted")
    person.wait_for(lambda: len(stored_ids()) == 1, "the break gone from the stored week")

    # Ctrl+Z brings it back at its place with its id, the focus on its card;
    # Ctrl+Shift+Z deletes it again, and Ctrl+Z once more restores it.
    kb.key("ctrl+z")
    kb.expect_card("Перемена 10 мин", "Ctrl+Z")
    person.wait_for(lambda: person.card_titles(titles) == ["Перемена", "Алгебра"], "the break back on top")
    person.wait_for(lambda: stored_ids() == ids_before, "the stored week as before the delete")
    kb.key("ctrl+shift+z")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра"], "the break deleted again")
    kb.key("ctrl+z")
    kb.expect_card("Перемена 10 мин", "Ctrl+Z again")
    person.wait_for(lambda: stored_ids() == ids_before, "the break restored again")
    # Deleted for good from its own button, the last step taken from the card.
    kb.press_key_expect("Tab", "Удалить: Перемена 10 мин, перед Алгебра", "Tab from the break's card")
    kb.key("Return")
    kb.expect_card("Алгебра", "deleting the break again")
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра"], "the break deleted")

    # A theme from the about sheet; Escape gives focus back to the about button.
    kb.tab_to("О приложении", backwards=True)
    kb.press_key_expect("Return", "Синий", "opening the about sheet", at.ROLE_RADIO_BUTTON)
    kb.press_key_expect("Tab", "Мятный", "Tab to the next swatch", at.ROLE_RADIO_BUTTON)
    swatch = kb.press_key_expect("space", "Мятный", "choosing the theme", at.ROLE_RADIO_BUTTON)
    person.wait_for(lambda: swatch.getState().contains(at.STATE_CHECKED), "Мятный chosen")
    kb.press_key_expect("Escape", "О приложении", "closing the about sheet")

    # Ctrl+B opens the break sheet on its slider; Escape comes back here.
    kb.press_key_expect("ctrl+b", "ДЛИТЕЛЬНОСТЬ ПЕРЕМЕНЫ", "Ctrl+B", at.ROLE_SLIDER)
    kb.press_key_expect("Escape", "О приложении", "closing the break sheet")
    expect(person.card_titles(titles) == ["Алгебра"], "no break added by Escape")

    # Ctrl+3 and Ctrl+1 choose the day; focus stays where it was.
    def tab_checked(name):
        return person.wait_for_node(lambda n: n.getRole() == at.ROLE_PAGE_TAB and n.name == name
                                    and n.getState().contains(at.STATE_CHECKED), name + " chosen")
    for key, day in (("ctrl+3", "Среда"), ("ctrl+1", "Понедельник")):
        kb.key(key)
        tab_checked(day)
        kb.expect_focus("О приложении", key)

    # The first bell typed: digits on the picker go into its field, Enter
    # takes the time and gives focus back to the picker.
    picker = kb.tab_to("Первый звонок", role=at.ROLE_PUSH_BUTTON)
    kb.key("0", "8", "0", "0")
    field = kb.expect_focus("Ввести время", "typing the first bell")
    person.wait_for(lambda: person.field_text(field) == "0800", "0800 in the field")
    picker = kb.press_key_expect("Return", "Первый звонок", "taking the typed time", at.ROLE_PUSH_BUTTON)
    person.wait_for(lambda: picker.description == "08:00", "the first bell at 08:00")

    # A lesson by its suggested title: the week's own "Алгебра" is offered
    # after two letters, Down and Return take it, the next Return creates.
    title = kb.press_key_expect("ctrl+n", "НАЗВАНИЕ", "Ctrl+N")
    kb.type_text(title, "Ал")
    person.wait_for_node(lambda n: n.getRole() == at.ROLE_LIST_ITEM and n.name == "Алгебра" and person.showing(n),
                         "Алгебра offered")
    person.wait_for_node(lambda n: n.name == "1 подсказка" and person.showing(n), "the offer counted")
    kb.press_key_expect("Down", "НАЗВАНИЕ", "Down to the suggestion")
    kb.press_key_expect("Return", "НАЗВАНИЕ", "taking the suggestion")
    person.wait_for(lambda: person.field_text(title) == "Алгебра", "the suggested title taken")
    expect(person.card_titles(titles) == ["Алгебра"], "taking a suggestion does not create the lesson")
    kb.press_key_expect("Return", "Первый звонок", "creating the lesson by Return", at.ROLE_PUSH_BUTTON)
    person.wait_for(lambda: person.card_titles(titles) == ["Алгебра", "Алгебра"], "the suggested lesson's card")

    # Tracking: Ctrl+Enter brings up the overlay with focus on its stop
    # button; stopping gives focus to the start button.
    kb.press_key_expect("ctrl+Return", "Выключить трекинг", "Ctrl+Enter")
    person.wait_for_node(lambda n: n.name == "Live Трекинг" and n.getRole() == at.ROLE_DIALOG
                         and person.showing(n), "the overlay announced as a dialog")
    kb.press_key_expect("Return", "Запустить расписание", "stopping tracking")
    person.wait_for(lambda: not person.nodes(lambda n: n.getRole() == at.ROLE_DIALOG and person.showing(n)),
                    "the overlay gone")

    person.quit_app()


def main():
    return e2e_week.run_script(__file__, scenario, "e2e_keyboard: focus stayed with the pupil throughout")


if __name__ == "__main__":
    sys.exit(main())
