#!/usr/bin/python3
"""A stand-in for the feedback daemon (org.sigxcpu.Feedback) on the session bus
given in DBUS_SESSION_BUS_ADDRESS. Prints one line per TriggerFeedback call as
it arrived: the signature, the arguments, hints as sorted key=value pairs."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.sigxcpu.Feedback"
PATH = "/org/sigxcpu/Feedback"


class Feedback(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.next_id = 1

    @dbus.service.method(NAME, in_signature="ssa{sv}i", out_signature="u", message_keyword="msg")
    def TriggerFeedback(self, app_id, event, hints, timeout, msg=None):
        pairs = ",".join(f"{k}={hints[k]}" for k in sorted(hints))
        print(f"TriggerFeedback {msg.get_signature()} {app_id} {event} {pairs} {timeout}", flush=True)
        self.next_id += 1
        return dbus.UInt32(self.next_id - 1)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Feedback(bus)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del service, name


if __name__ == "__main__":
    sys.exit(main())
