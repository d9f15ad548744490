#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in ModemManager on the system bus (a private one, through DBUS_SYSTEM_BUS_ADDRESS),
its interfaces read at start from the XML that Debian's modemmanager-dev installs: the manager
at /org/freedesktop/ModemManager1 with its object manager, one modem (Modem/0) with the
interfaces mmcli reads to list and show it and Modem.Voice, and call objects Call/N that only
the modem's Voice lists.

  modem_manager.py [--first-call N] [--call in|out:STATE]...

Commands on standard input, each answered with one line on standard output:
  add in|out STATE       a call appears (CallAdded); answers "call N"
  state N STATE          call N changes state (StateChanged, PropertiesChanged); "ok"
  delete N               call N goes (CallDeleted); "ok"
  quit                   the process ends at once, as in a crash
STATE is a number or mmcli's word for it (dialing, ringing-out, ringing-in, active, held,
waiting, terminated). Each method a client calls is printed on standard error as
"method NAME".
"""
import argparse
import os
import sys

from gi.repository import Gio, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from standin import Service  # noqa: E402

INTERFACES_DIR = "/usr/share/dbus-1/interfaces"
SERVICE = "org.freedesktop.ModemManager1"
MANAGER_PATH = "/org/freedesktop/ModemManager1"
MODEM_PATH = MANAGER_PATH + "/Modem/0"
CALL_PREFIX = MANAGER_PATH + "/Call/"
MODEM = SERVICE + ".Modem"
VOICE = MODEM + ".Voice"
CALL = SERVICE + ".Call"
STATES = ["unknown", "dialing", "ringing-out", "ringing-in", "active", "held", "waiting",
          "terminated"]
DIRECTIONS = {"in": 1, "out": 2}
# The call's StateReason as mmcli words it: outgoing-started, incoming-new, accepted,
# terminated.
REASONS = {1: 1, 2: 1, 3: 2, 4: 3, 7: 4}
# What mmcli needs to see a working modem: registered (8), on (3), one voice capability.
MODEM_VALUES = {
    "Manufacturer": GLib.Variant("s", "Stand-in"),
    "Model": GLib.Variant("s", "Voice Modem"),
    "Revision": GLib.Variant("s", "1.0"),
    "Device": GLib.Variant("s", "/sys/devices/standin"),
    "DeviceIdentifier": GLib.Variant("s", "0000000000000000000000000000000000000000"),
    "Drivers": GLib.Variant("as", ["standin"]),
    "Plugin": GLib.Variant("s", "generic"),
    "PrimaryPort": GLib.Variant("s", "ttyStandin0"),
    "Ports": GLib.Variant("a(su)", [("ttyStandin0", 3)]),
    "EquipmentIdentifier": GLib.Variant("s", "000000000000000"),
    "State": GLib.Variant("i", 8),
    "PowerState": GLib.Variant("u", 3),
    "SupportedCapabilities": GLib.Variant("au", [4]),
    "CurrentCapabilities": GLib.Variant("u", 4),
    "UnlockRequired": GLib.Variant("u", 1),
    "SignalQuality": GLib.Variant("(ub)", (80, True)),
    "Sim": GLib.Variant("o", "/"),
}


def interface(name):
    path = os.path.join(INTERFACES_DIR, name + ".xml")
    with open(path, encoding="utf-8") as xml:
        return Gio.DBusNodeInfo.new_for_xml(xml.read()).lookup_interface(name)


def state_number(word):
    return STATES.index(word) if word in STATES else int(word)


class ModemManager:
    def __init__(self, first_call):
        self.service = Service(Gio.BusType.SYSTEM, SERVICE, MANAGER_PATH)
        self.next_call = first_call
        self.calls = []
        self.call_interface = interface(CALL)
        self.service.add_object(MANAGER_PATH, [(interface(SERVICE), {
            "Version": GLib.Variant("s", "1.20.4")})], listed=False)
        self.service.add_object(MODEM_PATH, [(interface(MODEM), MODEM_VALUES),
                                             (interface(VOICE), {})])
        self.service.handlers[(VOICE, "ListCalls")] = lambda _path, _args: GLib.Variant(
            "(ao)", (self.calls,))

    def add(self, direction, state, announce=True):
        path = CALL_PREFIX + str(self.next_call)
        self.next_call += 1
        self.service.add_object(path, [(self.call_interface, {
            "State": GLib.Variant("i", state),
            "StateReason": GLib.Variant("i", REASONS.get(state, 0)),
            "Direction": GLib.Variant("i", direction),
            "Number": GLib.Variant("s", "5550100"),
        })], listed=False)
        self.calls.append(path)
        self.service.set_properties(MODEM_PATH, VOICE, {"Calls": GLib.Variant("ao", self.calls)})
        if announce:
            self.service.emit(MODEM_PATH, VOICE, "CallAdded", "(o)", (path,))
        return path

    def change(self, path, state):
        _info, properties = self.service.objects[path][CALL]
        old = properties["State"].unpack()
        reason = REASONS.get(state, 0)
        self.service.set_properties(path, CALL, {"State": GLib.Variant("i", state),
                                                 "StateReason": GLib.Variant("i", reason)})
        self.service.emit(path, CALL, "StateChanged", "(iiu)", (old, state, reason))

    def delete(self, path):
        self.calls.remove(path)
        self.service.remove_object(path)
        self.service.set_properties(MODEM_PATH, VOICE, {"Calls": GLib.Variant("ao", self.calls)})
        self.service.emit(MODEM_PATH, VOICE, "CallDeleted", "(o)", (path,))

    def command(self, words):
        if words[0] == "add":
            return ["call", self.add(DIRECTIONS[words[1]], state_number(words[2]))[len(CALL_PREFIX):]]
        path = CALL_PREFIX + words[1]
        if words[0] == "state":
            self.change(path, state_number(words[2]))
        elif words[0] == "delete":
            self.delete(path)
        else:
            raise ValueError("no command " + words[0])
        return ["ok"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--first-call", type=int, default=0)
    parser.add_argument("--call", action="append", default=[])
    arguments = parser.parse_args()
    modem_manager = ModemManager(arguments.first_call)
    for call in arguments.call:
        direction, _, state = call.partition(":")
        modem_manager.add(DIRECTIONS[direction], state_number(state), announce=False)
    modem_manager.service.run(modem_manager.command)


if __name__ == "__main__":
    main()
