#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in GNOME Calls on the session bus: org.gnome.Calls with an object manager at
/org/gnome/Calls and one object /org/gnome/Calls/Call/N per call, with org.gnome.Calls.Call.

  gnome_calls.py [--release 44|later] [--call in|out:STATE:PROTOCOL]...

The interface is GNOME Calls' own, src/dbus/org.gnome.Calls.Call.xml in its sources (the same
in releases 42 to 50; Debian 12 has 44): State u (0 unknown, 1 active, 2 held, 3 dialing,
4 alerting, 5 incoming, 6 waiting, 7 disconnected), Inbound b, and Protocol s, "tel" for a
cellular call (through ModemManager) and "sip" for an internet one. Release "later" stands for
one whose call has another shape and whose numbers moved (a state inserted before held), as a
client cannot trust.

Commands on standard input, each answered with one line on standard output:
  add in|out STATE [tel|sip]   a call appears (InterfacesAdded); answers "call N"
  state N STATE                call N changes state (PropertiesChanged); "ok"
  delete N                     call N goes (InterfacesRemoved); "ok"
  quit                         the process ends at once, as in a crash
STATE is a number or a word: unknown, active, held, dialing, alerting, incoming, waiting,
disconnected. Each method a client calls is printed on standard error as "method NAME".
"""
import argparse
import os
import sys

from gi.repository import Gio, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from standin import Service  # noqa: E402

SERVICE = "org.gnome.Calls"
MANAGER_PATH = "/org/gnome/Calls"
CALL_PREFIX = MANAGER_PATH + "/Call/"
CALL = "org.gnome.Calls.Call"
CALL_XML = """
<node>
  <interface name="org.gnome.Calls.Call">
    <method name="Accept"/>
    <method name="Hangup"/>
    <method name="SendDtmf"><arg name="tone" type="s" direction="in"/></method>
    <method name="Silence"/>
    <property name="Inbound" type="b" access="read"/>
    <property name="State" type="u" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="DisplayName" type="s" access="read"/>
    <property name="ImagePath" type="s" access="read"/>
    <property name="Protocol" type="s" access="read"/>
    <property name="Encrypted" type="b" access="read"/>
    <property name="CanDtmf" type="b" access="read"/>
    <property name="Hints" type="a{sv}" access="read"/>
    %s
  </interface>
</node>
"""
STATES = {
    "44": ["unknown", "active", "held", "dialing", "alerting", "incoming", "waiting",
           "disconnected"],
    "later": ["unknown", "active", "connecting", "held", "dialing", "alerting", "incoming",
              "waiting", "disconnected"],
}
LATER_PROPERTY = '<property name="Transferable" type="b" access="read"/>'


class GnomeCalls:
    def __init__(self, release):
        self.service = Service(Gio.BusType.SESSION, SERVICE, MANAGER_PATH)
        self.states = STATES[release]
        xml = CALL_XML % (LATER_PROPERTY if release == "later" else "")
        self.call_interface = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
        self.next_call = 1

    def state_number(self, word):
        return self.states.index(word) if word in self.states else int(word)

    def add(self, inbound, state, protocol):
        path = CALL_PREFIX + str(self.next_call)
        self.next_call += 1
        self.service.add_object(path, [(self.call_interface, {
            "Inbound": GLib.Variant("b", inbound),
            "State": GLib.Variant("u", self.state_number(state)),
            "Id": GLib.Variant("s", "5550100"),
            "Protocol": GLib.Variant("s", protocol),
        })])
        return path

    def command(self, words):
        if words[0] == "add":
            protocol = words[3] if len(words) > 3 else "tel"
            return ["call", self.add(words[1] == "in", words[2], protocol)[len(CALL_PREFIX):]]
        path = CALL_PREFIX + words[1]
        if words[0] == "state":
            self.service.set_properties(path, CALL, {
                "State": GLib.Variant("u", self.state_number(words[2]))})
        elif words[0] == "delete":
            self.service.remove_object(path)
        else:
            raise ValueError("no command " + words[0])
        return ["ok"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--release", choices=sorted(STATES), default="44")
    parser.add_argument("--call", action="append", default=[])
    arguments = parser.parse_args()
    gnome_calls = GnomeCalls(arguments.release)
    for call in arguments.call:
        direction, state, protocol = call.split(":")
        gnome_calls.add(direction == "in", state, protocol)
    gnome_calls.service.run(gnome_calls.command)


if __name__ == "__main__":
    main()
