#!/usr/bin/python3
"""A stand-in org.freedesktop.login1 on the (private) system bus for tests.

Inhibit answers with the write end of a pipe and keeps the read end; when the
client closes its end, the stand-in sees the pipe hang up and records
"Released". Every event is appended to the record file as one JSON object per
line. Prints "ready" once it owns the name.

  login_manager.py RECORD [--refuse | --hang]
"""
import argparse
import json
import os
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.login1"
PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"


class Manager(dbus.service.Object):
    def __init__(self, bus, record, refuse, hang):
        super().__init__(bus, PATH)
        self.record_path = record
        self.refuse = refuse
        self.hang = hang
        self.unanswered = []
        self.next_lock = 1

    def record(self, entry):
        with open(self.record_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h",
                         message_keyword="message", async_callbacks=("reply", "fail"))
    def Inhibit(self, what, who, why, mode, message=None, reply=None, fail=None):
        entry = {"method": "Inhibit", "signature": message.get_signature(), "what": str(what),
                 "who": str(who), "why": str(why), "mode": str(mode)}
        if self.refuse:
            entry["refused"] = True
            self.record(entry)
            fail(dbus.exceptions.DBusException(
                "Permission denied", name="org.freedesktop.DBus.Error.AccessDenied"))
            return
        if self.hang:
            entry["unanswered"] = True
            self.record(entry)
            self.unanswered.append((reply, fail))
            return
        lock = self.next_lock
        self.next_lock += 1
        read_end, write_end = os.pipe()
        entry["lock"] = lock
        self.record(entry)

        def released(fd, condition):
            self.record({"method": "Released", "lock": lock})
            os.close(fd)
            return False

        GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, read_end, GLib.IOCondition.HUP, released)
        lock_fd = dbus.types.UnixFd(write_end)
        os.close(write_end)  # UnixFd keeps its own copy until sent
        reply(lock_fd)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("record")
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--hang", action="store_true", help="never answer Inhibit")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    manager = Manager(bus, args.record, args.refuse, args.hang)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("ready", flush=True)
    loop.run()
    del name, manager


if __name__ == "__main__":
    sys.exit(main())
