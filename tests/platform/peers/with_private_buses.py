#!/usr/bin/python3
"""Runs a command on private D-Bus buses.

A private system bus (a dbus-daemon on a session-like configuration, its
address in DBUS_SYSTEM_BUS_ADDRESS) is started first; then the command runs
inside dbus-run-session on a private session bus. Both buses offer no
activatable services. Stand-in services are started by the tests themselves,
which know which one each case needs. Everything started here ends with the run.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG = os.path.join(HERE, "private-bus.conf")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: with_private_buses.py COMMAND [ARG...]")
    system_bus = subprocess.Popen(
        ["dbus-daemon", "--config-file=" + CONFIG, "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, text=True)
    try:
        address = system_bus.stdout.readline().strip()
        if not address:
            sys.exit("the private system bus did not start")
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env["KORVALO_PEERS_DIR"] = HERE
        result = subprocess.run(
            ["dbus-run-session", "--config-file=" + CONFIG, "--"] + sys.argv[1:], env=env)
        return result.returncode
    finally:
        system_bus.terminate()
        system_bus.wait()


if __name__ == "__main__":
    sys.exit(main())
