#!/usr/bin/python3
"""A stand-in org.freedesktop.Notifications server for tests.

Every call is appended to the record file as one JSON object per line, hints
with their D-Bus type codes, before the reply is sent, so a client that has
its reply can read the record. Prints "ready" once it owns the name.

  notification_server.py RECORD [--capabilities body,body-markup]
"""
import argparse
import json
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
NOTIFY_SIGNATURE = "susssasa{sv}i"


def typed(value):
    """A D-Bus value as [type code, plain value]."""
    codes = [
        (dbus.Boolean, "b"), (dbus.Byte, "y"), (dbus.Int16, "n"), (dbus.UInt16, "q"),
        (dbus.Int32, "i"), (dbus.UInt32, "u"), (dbus.Int64, "x"), (dbus.UInt64, "t"),
        (dbus.Double, "d"), (dbus.String, "s"), (dbus.ObjectPath, "o"),
    ]
    for kind, code in codes:
        if isinstance(value, kind):
            if code == "b":
                return [code, bool(value)]
            if code == "d":
                return [code, float(value)]
            if code in "snqiuxty" and code != "s":
                return [code, int(value)]
            return [code, str(value)]
    return ["?", repr(value)]


class Server(dbus.service.Object):
    def __init__(self, bus, record, capabilities):
        super().__init__(bus, PATH)
        self.record_path = record
        self.capabilities = capabilities
        self.next_id = 1
        self.open = set()

    def record(self, entry):
        with open(self.record_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        self.record({"method": "GetCapabilities"})
        return self.capabilities

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        self.record({"method": "GetServerInformation"})
        return ("stand-in", "korvalo-tests", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature=NOTIFY_SIGNATURE, out_signature="u",
                         message_keyword="message")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
               expire_timeout, message=None):
        signature = message.get_signature()
        if signature != NOTIFY_SIGNATURE:
            self.record({"method": "Notify", "badSignature": signature})
            raise dbus.exceptions.DBusException(
                "Notify takes %s, got %s" % (NOTIFY_SIGNATURE, signature),
                name="org.freedesktop.DBus.Error.InvalidArgs")
        if replaces_id and replaces_id in self.open:
            nid = int(replaces_id)
        else:
            nid = self.next_id
            self.next_id += 1
        self.open.add(nid)
        self.record({
            "method": "Notify", "id": nid, "appName": str(app_name),
            "replacesId": int(replaces_id), "appIcon": str(app_icon),
            "summary": str(summary), "body": str(body), "actions": [str(a) for a in actions],
            "hints": {str(k): typed(v) for k, v in hints.items()},
            "expireTimeout": int(expire_timeout),
        })
        return dbus.UInt32(nid)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record({"method": "CloseNotification", "id": int(nid)})
        if int(nid) in self.open:
            self.open.discard(int(nid))
            self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("record")
    parser.add_argument("--capabilities", default="body")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, args.record, [c for c in args.capabilities.split(",") if c])
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del name, server


if __name__ == "__main__":
    sys.exit(main())
