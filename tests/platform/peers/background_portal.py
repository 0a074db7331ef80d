#!/usr/bin/python3
"""A stand-in xdg-desktop-portal with the Background interface, on the
(private) session bus, for tests.

RequestBackground answers with the request handle the caller expects and then
emits Response on it, as the real portal does once the user (or its policy)
has decided. Every call is appended to the record file as one JSON object per
line. Prints "ready" once it owns the name.

  background_portal.py RECORD [--deny | --cancel | --no-autostart | --other-handle]
"""
import argparse
import json
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
BACKGROUND = "org.freedesktop.portal.Background"
REQUEST = "org.freedesktop.portal.Request"


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus = bus
        self.args = args
        self.requests = []
        self.counter = 0

    def record(self, entry):
        with open(self.args.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    @dbus.service.method(BACKGROUND, in_signature="sa{sv}", out_signature="o", message_keyword="message")
    def RequestBackground(self, parent_window, options, message=None):
        sender = message.get_sender()[1:].replace(".", "_")
        token = str(options.get("handle_token", ""))
        self.counter += 1
        if self.args.other_handle or not token:
            token = "portal%d" % self.counter
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender, token)
        self.record({"method": "RequestBackground", "signature": message.get_signature(),
                     "parent_window": str(parent_window), "handle_token": str(options.get("handle_token", "")),
                     "reason": str(options.get("reason", "")),
                     "autostart": bool(options.get("autostart", False)),
                     "commandline": [str(a) for a in options.get("commandline", [])],
                     "dbus-activatable": bool(options.get("dbus-activatable", False))})
        request = Request(self.bus, path)
        self.requests.append(request)
        wanted_autostart = bool(options.get("autostart", False))

        def respond():
            if self.args.cancel:
                request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
            elif self.args.deny:
                request.Response(dbus.UInt32(0), dbus.Dictionary(
                    {"background": dbus.Boolean(False), "autostart": dbus.Boolean(False)}, signature="sv"))
            else:
                autostart = wanted_autostart and not self.args.no_autostart
                request.Response(dbus.UInt32(0), dbus.Dictionary(
                    {"background": dbus.Boolean(True), "autostart": dbus.Boolean(autostart)}, signature="sv"))
            return False

        GLib.timeout_add(20, respond)
        return dbus.ObjectPath(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("record")
    parser.add_argument("--deny", action="store_true", help="refuse running in the background")
    parser.add_argument("--cancel", action="store_true", help="answer as if the user cancelled")
    parser.add_argument("--no-autostart", action="store_true", help="allow the background but not autostart")
    parser.add_argument("--other-handle", action="store_true",
                        help="answer on a handle other than the one the caller expects (older portals)")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, args)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del name, portal


if __name__ == "__main__":
    sys.exit(main())
