#!/usr/bin/python3
"""The school life of the real Korvalo, set with the keyboard alone.

On a Monday morning (libfaketime), by keys only: the bell 40 s early, a
reminder 2 minutes before each lesson and the winter holidays in Настройки;
today a shortened day from "Только на сегодня…"; then tracking, whose overlay
says the day is shortened. After every step the script reads through AT-SPI
which control has the keyboard focus, and at the end what was stored.

Run by CTest as:  e2e_school_life.py --app /path/to/korvalo
The display, bus and private home are prepared as for e2e_week.py.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_week  # noqa: E402
import school_day_clock  # noqa: E402
import stored_week  # noqa: E402
from e2e_keyboard import KeyboardPerson  # noqa: E402
from e2e_week import expect  # noqa: E402

HOLIDAYS = "28.12.2026 — 11.01.2027 · Зимние каникулы"


def stored_keys():
    """The settings file's lines, key → text."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "korvalo", "korvalo.ini")
    with open(path, encoding="utf-8") as f:
        return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)


def scenario(person):
    at = person.pyatspi
    # Monday: Алгебра from 08:30, a break, Физика in room 400; now 08:20.
    stored_week.write(os.environ["XDG_CONFIG_HOME"], school_day_clock.local_unix("08:30:00"), {0: [
        stored_week.item("LESSON", "Алгебра", "204", 45, "triangle.fill"),
        stored_week.item("BREAK", "Перемена", "", 10, "cup.and.saucer.fill"),
        stored_week.item("LESSON", "Физика", "400", 40, "flask.fill")]})
    person.start_app(school_day_clock.app_env("08:20:00"))
    subprocess.run(["xdotool", "windowfocus", "--sync", person.window_id], check=True, timeout=30)
    kb = KeyboardPerson(person)

    def shown_label(text):
        return person.wait_for_node(lambda n: n.name == text and n.getRole() in (at.ROLE_STATIC, at.ROLE_LABEL)
                                    and person.showing(n), repr(text))

    def checked(node):
        return node.getState().contains(at.STATE_CHECKED)

    # With every setting at its default the editor says nothing new.
    expect(not [n for n in person.labels() if n.name.startswith(("Сегодня", "Отменено"))],
           "a note on the editor at the defaults")

    # Настройки from the gear; the sheet opens on its first switch.
    kb.tab_to("Настройки", role=at.ROLE_PUSH_BUTTON)
    kb.press_key_expect("space", "Запускать трекинг автоматически", "opening Настройки")

    # Past the switch for the times on the cards, left as it is.
    kb.press_key_expect("Tab", "Время на карточках", "Tab to the times switch", at.ROLE_CHECK_BOX)

    # The bell 40 s early: Page Down four times on the slider.
    slider = kb.press_key_expect("Tab", "Сдвиг звонков", "Tab to the bell offset", at.ROLE_SLIDER)
    for _ in range(4):
        kb.key("Page_Down")
    # Qt 6.4's bridge reports no range for a Qt Quick slider: the description says it.
    person.wait_for(lambda: slider.description == "звонок на 40 с раньше", "the slider described as 40 s early")
    shown_label("звонок на 40 с раньше")
    kb.expect_focus("Сдвиг звонков", "Page Down", at.ROLE_SLIDER)

    # The reminder 2 minutes before: the arrows move the choice and the focus.
    kb.press_key_expect("Tab", "Выключено", "Tab to the reminder", at.ROLE_RADIO_BUTTON)
    kb.press_key_expect("Down", "За 1 мин", "Down", at.ROLE_RADIO_BUTTON)
    two = kb.press_key_expect("Down", "За 2 мин", "Down", at.ROLE_RADIO_BUTTON)
    person.wait_for(lambda: checked(two), "За 2 мин chosen")

    # The winter holidays, typed into the form.
    start = kb.press_key_expect("Tab", "Начало", "Tab to the first date")
    kb.type_text(start, "28.12.2026")
    end = kb.press_key_expect("Tab", "Конец", "Tab to the last date")
    kb.type_text(end, "11.01.2027")
    name = kb.press_key_expect("Tab", "Название", "Tab to the name")
    kb.type_text(name, "Зимние каникулы")
    kb.press_key_expect("Tab", "Добавить", "Tab to Добавить", at.ROLE_PUSH_BUTTON)
    kb.key("Return")
    shown_label(HOLIDAYS)
    person.wait_for_node(lambda n: person.is_button(n, "Удалить: " + HOLIDAYS), "the range's remove button")
    kb.expect_focus("Добавить", "adding the holidays", at.ROLE_PUSH_BUTTON)
    expect(person.field_text(start) == "", "the form is empty again")

    kb.press_key_expect("Escape", "Настройки", "closing Настройки", at.ROLE_PUSH_BUTTON)

    # Today shortened: lessons of 35 minutes, the breaks as they are.
    kb.tab_to("Только на сегодня…", role=at.ROLE_PUSH_BUTTON)
    kb.press_key_expect("space", "Уроки по 40 мин", "opening Только на сегодня", at.ROLE_RADIO_BUTTON)
    dialog = person.wait_for_node(lambda n: n.getRole() == at.ROLE_DIALOG and n.name == "Только на сегодня"
                                  and person.showing(n), "the sheet as a named dialog")
    expect(dialog.getState().contains(at.STATE_MODAL), "the sheet is not modal")
    kb.press_key_expect("Up", "Уроки по 35 мин", "Up", at.ROLE_RADIO_BUTTON)
    kb.tab_to("Сократить уроки сегодня", role=at.ROLE_PUSH_BUTTON)
    kb.press_key_expect("Return", "Только на сегодня…", "shortening today", at.ROLE_PUSH_BUTTON)
    shown_label("Сегодня: сокращённые уроки")

    # Tracking: the overlay tells the same, and its bell button is in reach.
    kb.press_key_expect("ctrl+Return", "Выключить трекинг", "Ctrl+Enter")
    person.wait_for_node(lambda n: n.name == "Live Трекинг" and n.getRole() == at.ROLE_DIALOG
                         and person.showing(n), "the overlay")
    shown_label("Сегодня: сокращённые уроки")
    kb.press_key_expect("shift+Tab", "Звонок прозвенел", "Shift+Tab on the overlay", at.ROLE_PUSH_BUTTON)
    kb.press_key_expect("Tab", "Выключить трекинг", "Tab back to the stop button")
    kb.press_key_expect("Return", "Запустить расписание", "stopping tracking")

    keys = stored_keys()
    expect(keys.get("bell_offset_seconds") == "-40", "stored offset %r" % keys.get("bell_offset_seconds"))
    expect(keys.get("lesson_reminder_minutes") == "2", "stored reminder %r" % keys.get("lesson_reminder_minutes"))
    expect("2026-12-28" in keys.get("days_off_v1", ""), "stored days off %r" % keys.get("days_off_v1"))
    expect(school_day_clock.MONDAY in keys.get("today_override_v1", ""), "stored today %r" % keys.get("today_override_v1"))
    person.quit_app()


def main():
    return e2e_week.run_script(__file__, scenario,
                               "e2e_school_life: bell, reminder, holidays and today set by keys, focus kept")


if __name__ == "__main__":
    sys.exit(main())
