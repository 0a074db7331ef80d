#!/usr/bin/python3
"""A stand-in org.freedesktop.Notifications server for tests.

Every call is appended to the record file as one JSON object per line, hints
with their D-Bus type codes, when it arrives and before the reply is sent, so
a client that has its reply can read the record. A notification exists from
the moment its Notify arrives, as on a busy server that answers late. Prints
"ready" once it owns the name.

  notification_server.py RECORD [--capabilities body,body-markup]
                                [--reply-delay SECONDS] [--unanswered METHOD:COUNT,...]

--reply-delay answers every call that many seconds late; --unanswered never
answers the first COUNT calls of METHOD (as a server that lost them).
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
    def __init__(self, bus, record, capabilities, reply_delay=0.0, unanswered=None):
        super().__init__(bus, PATH)
        self.record_path = record
        self.capabilities = capabilities
        self.reply_delay = reply_delay
        self.unanswered = dict(unanswered or {})
        self.next_id = 1
        self.open = set()

    def answer(self, method, reply, *values):
        """Replies now, later, or never, as the options say."""
        if self.unanswered.get(method, 0) > 0:
            self.unanswered[method] -= 1
            return
        if self.reply_delay <= 0:
            reply(*values)
            return

        def send():
            reply(*values)
            return False
        GLib.timeout_add(int(self.reply_delay * 1000), send)

    def record(self, entry):
        with open(self.record_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as",
                         async_callbacks=("reply", "error"))
    def GetCapabilities(self, reply, error):
        self.record({"method": "GetCapabilities"})
        self.answer("GetCapabilities", reply, dbus.Array(self.capabilities, signature="s"))

    @dbus.service.method(NAME, in_signature="", out_signature="ssss",
                         async_callbacks=("reply", "error"))
    def GetServerInformation(self, reply, error):
        self.record({"method": "GetServerInformation"})
        self.answer("GetServerInformation", reply, "stand-in", "korvalo-tests", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature=NOTIFY_SIGNATURE, out_signature="u",
                         message_keyword="message", async_callbacks=("reply", "error"))
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints,
               expire_timeout, message=None, reply=None, error=None):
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
        self.answer("Notify", reply, dbus.UInt32(nid))

    @dbus.service.method(NAME, in_signature="u", out_signature="",
                         async_callbacks=("reply", "error"))
    def CloseNotification(self, nid, reply, error):
        self.record({"method": "CloseNotification", "id": int(nid)})
        if int(nid) in self.open:
            self.open.discard(int(nid))
            self.NotificationClosed(nid, 3)
        self.answer("CloseNotification", reply)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    # The tests' stand-in for a user's click on an action.
    @dbus.service.method("io.github.korvalo.Tests", in_signature="us", out_signature="")
    def Click(self, nid, key):
        self.record({"method": "Click", "id": int(nid), "key": str(key)})
        self.ActionInvoked(nid, key)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("record")
    parser.add_argument("--capabilities", default="body")
    parser.add_argument("--reply-delay", type=float, default=0.0)
    parser.add_argument("--unanswered", default="")
    args = parser.parse_args()
    unanswered = {}
    for item in filter(None, args.unanswered.split(",")):
        method, count = item.split(":")
        unanswered[method] = int(count)

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, args.record, [c for c in args.capabilities.split(",") if c],
                    args.reply_delay, unanswered)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del name, server


if __name__ == "__main__":
    sys.exit(main())
