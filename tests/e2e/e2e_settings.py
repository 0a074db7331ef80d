#!/usr/bin/python3
"""The settings sheet of the real Korvalo, used through its accessibility tree
and the keyboard.

The pupil reaches the gear with Tab and opens the sheet with Space, switches
the automatic start on through the switch's accessibility action, which writes
the XDG autostart entry and the setting, picks a lead time, and leaves with
Escape, the focus back on the gear. The entry deleted from outside, a restart
shows what was stored and a notice that the entry is gone; "Восстановить"
writes it again; switched off from the keyboard, the entry goes; switched on while the
autostart folder cannot be made, the switch stays off and an alert says why.

Run by CTest as:  e2e_settings.py --app /path/to/korvalo
The display, bus and private home are prepared as for e2e_week.py.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_week  # noqa: E402
from e2e_week import expect  # noqa: E402

SWITCH = "Запускать трекинг автоматически"
LEADS = ["за %d минут до первого звонка" % minutes for minutes in (5, 10, 15, 30, 60)]


def config_path(*parts):
    return os.path.join(os.environ["XDG_CONFIG_HOME"], *parts)


def stored():
    """The automatic start's lines of the settings file."""
    path = config_path("korvalo", "korvalo.ini")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        pairs = (line.split("=", 1) for line in f.read().splitlines() if line.startswith("autostart_"))
        return dict(pairs)


def entry_text():
    path = config_path("autostart", "io.github.korvalo.Korvalo.desktop")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


class Keyboard:
    def __init__(self, person):
        self.person = person

    def press(self, *keys):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.person.window_id], check=True, timeout=30)
        subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True, timeout=30)


def scenario(person):
    pyatspi = person.pyatspi
    keyboard = Keyboard(person)

    def focused(role, name):
        node = person.wait_for_node(lambda n: n.getRole() == role and n.name == name and person.showing(n),
                                    "%s %s" % (role, name))
        person.wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), name + " focused")
        return node

    def sheet_shown():
        return bool(person.nodes(lambda n: n.getRole() == pyatspi.ROLE_HEADING and n.name == "Настройки"
                                 and person.showing(n)))

    def node(role, name):
        return person.wait_for_node(lambda n: n.getRole() == role and n.name == name and person.showing(n),
                                    "%s %s" % (role, name))

    def is_checked(n):
        return n.getState().contains(pyatspi.STATE_CHECKED)

    def open_by_keyboard():
        # The top bar's buttons in order: the day's copy, then the settings.
        keyboard.press("Tab")
        focused(pyatspi.ROLE_PUSH_BUTTON, "Скопировать день в…")
        keyboard.press("Tab")
        focused(pyatspi.ROLE_PUSH_BUTTON, "Настройки")
        keyboard.press("space")
        person.wait_for(sheet_shown, "the settings sheet")
        # The focus starts at the switch, a check box to assistive technology.
        return focused(pyatspi.ROLE_CHECK_BOX, SWITCH)

    person.start_app()
    switch = open_by_keyboard()
    expect(not is_checked(switch), "the automatic start is off at first")
    expect(not person.nodes(lambda n: n.name in LEADS and person.showing(n)), "no lead choices while off")

    person.act(switch, "Toggle", "toggle")
    person.wait_for(lambda: is_checked(switch), "the switch on")
    person.wait_for(lambda: stored().get("autostart_tracking") == "true", "the setting stored as on")
    text = person.wait_for(entry_text, "the autostart entry written")
    expect("Exec=%s --background\n" % person.app_path in text, "the entry starts this program: " + text)

    leads = [node(pyatspi.ROLE_RADIO_BUTTON, name) for name in LEADS]
    expect([is_checked(n) for n in leads] == [False, False, True, False, False], "15 minutes chosen at first")
    person.act(leads[4], "Press", "press")
    person.wait_for(lambda: stored().get("autostart_lead_minutes") == "60", "60 minutes stored")
    expect([is_checked(n) for n in leads] == [False, False, False, False, True], "only 60 minutes chosen")

    keyboard.press("Escape")
    person.wait_for(lambda: not sheet_shown(), "the sheet closed by Escape")
    focused(pyatspi.ROLE_PUSH_BUTTON, "Настройки")
    person.quit_app()

    # The entry deleted from outside before the next start: the setting is
    # read back as on, the sheet says the entry is gone, and "Восстановить"
    # writes it again with the focus back on the switch.
    os.remove(config_path("autostart", "io.github.korvalo.Korvalo.desktop"))
    person.start_app()
    switch = open_by_keyboard()
    expect(is_checked(switch), "the automatic start read back as on")
    expect(is_checked(node(pyatspi.ROLE_RADIO_BUTTON, LEADS[4])), "60 minutes read back")
    notice = person.wait_for_node(lambda n: n.getRole() == pyatspi.ROLE_ALERT and person.showing(n), "the notice")
    expect(notice.name == "Запись автозапуска удалена — трекинг не запустится сам", "the notice reads " + notice.name)
    person.act(node(pyatspi.ROLE_PUSH_BUTTON, "Восстановить"), "Press", "press")
    text = person.wait_for(entry_text, "the autostart entry written again")
    expect("Exec=%s --background\n" % person.app_path in text, "the restored entry starts this program: " + text)
    person.wait_for(lambda: not person.nodes(lambda n: n.getRole() == pyatspi.ROLE_ALERT and person.showing(n)),
                    "the notice gone")
    focused(pyatspi.ROLE_CHECK_BOX, SWITCH)

    # Off from the keyboard: the entry goes.
    keyboard.press("space")
    person.wait_for(lambda: not is_checked(switch), "the switch off")
    person.wait_for(lambda: entry_text() is None, "the autostart entry removed")
    expect(stored().get("autostart_tracking") == "false", "the setting stored as off")

    # On again while the autostart folder cannot be made: it stays off and says why.
    os.rmdir(config_path("autostart"))
    with open(config_path("autostart"), "w") as f:
        f.write("a file where the folder should be\n")
    keyboard.press("space")
    alert = person.wait_for_node(lambda n: n.getRole() == pyatspi.ROLE_ALERT and person.showing(n), "the error line")
    expect(alert.name == "Не удалось добавить приложение в автозапуск системы, поэтому автоматический запуск "
           "не включён.", "the error line reads " + alert.name)
    expect(not is_checked(switch), "the switch went back off")
    expect(stored().get("autostart_tracking") == "false", "the setting still off")
    person.quit_app()


def main():
    return e2e_week.run_script(__file__, scenario, "e2e_settings: the automatic start was switched as asked")


if __name__ == "__main__":
    sys.exit(main())
