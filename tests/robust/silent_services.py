#!/usr/bin/python3
"""Owns the names of the desktop services Korvalo talks to and never answers.

On the session bus: the notification server, the settings portal and the
feedback daemon; on the system bus: logind. Every method call sent to them is
swallowed, so a caller that waits for an answer waits until its own timeout.
Prints "ready" once every name is owned.

  silent_services.py      (buses from DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS)
"""
import signal
import sys

import dbus
import dbus.lowlevel
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SESSION_NAMES = ["org.freedesktop.Notifications", "org.freedesktop.portal.Desktop", "org.sigxcpu.Feedback"]
SYSTEM_NAMES = ["org.freedesktop.login1"]


def swallow(_connection, message):
    if isinstance(message, dbus.lowlevel.MethodCallMessage):
        return dbus.lowlevel.HANDLER_RESULT_HANDLED
    return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED


def main():
    DBusGMainLoop(set_as_default=True)
    buses = [(dbus.SessionBus(), SESSION_NAMES), (dbus.SystemBus(), SYSTEM_NAMES)]
    for bus, names in buses:
        bus.add_message_filter(swallow)
        for name in names:
            if bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
                print("cannot own " + name, file=sys.stderr)
                return 1
    loop = GLib.MainLoop()
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    print("ready", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
