# SPDX-License-Identifier: GPL-3.0-or-later
"""What the phone stack's stand-ins share: a bus name owned, objects served from interface XML,
an object manager, and commands read from standard input, one a line, each answered on
standard output with one line (the tests wait for it)."""
import os
import sys

from gi.repository import Gio, GLib

OBJECT_MANAGER_XML = """
<node>
  <interface name="org.freedesktop.DBus.ObjectManager">
    <method name="GetManagedObjects">
      <arg name="objects" type="a{oa{sa{sv}}}" direction="out"/>
    </method>
    <signal name="InterfacesAdded">
      <arg name="object_path" type="o"/>
      <arg name="interfaces_and_properties" type="a{sa{sv}}"/>
    </signal>
    <signal name="InterfacesRemoved">
      <arg name="object_path" type="o"/>
      <arg name="interfaces" type="as"/>
    </signal>
  </interface>
</node>
"""
PROPERTIES = "org.freedesktop.DBus.Properties"
OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"


def say(*words):
    print(*words, flush=True)


def default_value(signature):
    """A value of any D-Bus type: zero, empty, or "/" for a path."""
    kind = signature[0]
    if kind in "ybnqiuxtdh":
        return GLib.Variant(signature, 0)
    if kind == "s":
        return GLib.Variant(signature, "")
    if kind == "o":
        return GLib.Variant(signature, "/")
    if kind == "g":
        return GLib.Variant(signature, "")
    if kind == "a":
        return GLib.Variant(signature, {} if signature[1] == "{" else [])
    if kind == "(":
        return GLib.Variant(signature, tuple(default_value(part).unpack()
                                             for part in split_struct(signature)))
    if kind == "v":
        return GLib.Variant(signature, GLib.Variant("s", ""))
    raise ValueError("no default for " + signature)


def split_struct(signature):
    """The member types of a struct's signature such as (ub)."""
    members, depth, start = [], 0, 1
    for index, char in enumerate(signature[1:-1], 1):
        if char in "({":
            depth += 1
        elif char in ")}":
            depth -= 1
        if depth == 0 and char != "a":
            members.append(signature[start:index + 1])
            start = index + 1
    return members


class Service:
    """Objects on a bus, each a set of interfaces whose properties are plain values kept here;
    every method call is printed on standard error ("method NAME"), so a test sees what its
    client asked for."""

    def __init__(self, bus_type, name, manager_path):
        self.connection = Gio.bus_get_sync(bus_type, None)
        self.name = name
        self.manager_path = manager_path
        self.objects = {}  # path -> {interface name: (info, {property: GLib.Variant})}
        self.registrations = {}  # path -> [registration id]
        self.listed = set()  # the object manager's objects
        self.handlers = {}  # (interface, method) -> function(parameters) -> GLib.Variant or None
        manager = Gio.DBusNodeInfo.new_for_xml(OBJECT_MANAGER_XML).interfaces[0]
        self.connection.register_object(manager_path, manager, self._manager_call, None, None)

    def add_object(self, path, interfaces, listed=True):
        """interfaces: [(Gio.DBusInterfaceInfo, {property: GLib.Variant})]; a listed object is
        the object manager's, announced with InterfacesAdded."""
        if listed:
            self.listed.add(path)
        self.objects[path] = {}
        self.registrations[path] = []
        for info, values in interfaces:
            properties = {p.name: default_value(p.signature) for p in info.properties}
            properties.update(values)
            self.objects[path][info.name] = (info, properties)
            self.registrations[path].append(self.connection.register_object(
                path, info, self._method_call, self._get_property, None))
        if listed:
            self.emit(self.manager_path, OBJECT_MANAGER, "InterfacesAdded", "(oa{sa{sv}})",
                      (path, self._interfaces_of(path)))

    def remove_object(self, path):
        for registration in self.registrations.pop(path):
            self.connection.unregister_object(registration)
        interfaces = list(self.objects.pop(path))
        if path in self.listed:
            self.listed.remove(path)
            self.emit(self.manager_path, OBJECT_MANAGER, "InterfacesRemoved", "(oas)",
                      (path, interfaces))

    def set_properties(self, path, interface, values):
        _info, properties = self.objects[path][interface]
        properties.update(values)
        self.emit(path, PROPERTIES, "PropertiesChanged", "(sa{sv}as)", (interface, values, []))

    def emit(self, path, interface, signal, signature, values):
        self.connection.emit_signal(None, path, interface, signal, GLib.Variant(signature, values))

    def own_name(self):
        reply = self.connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", GLib.Variant("(su)", (self.name, 4)), GLib.VariantType("(u)"),
            Gio.DBusCallFlags.NONE, 5000, None)
        if reply.unpack()[0] != 1:
            sys.exit("could not own " + self.name)

    def run(self, command):
        """Owns the name, says "ready", then runs each line of standard input through
        command(words), which returns the answer's words; "quit" ends the process at once, as
        a crash would, without a word on the bus."""
        self.own_name()
        say("ready")
        loop = GLib.MainLoop()

        def on_input(channel, _condition):
            line = channel.readline()
            if not line:
                loop.quit()
                return False
            words = line.split()
            if words == ["quit"]:
                os._exit(0)
            if words:
                try:
                    say(*command(words))
                except (KeyError, ValueError, IndexError) as error:
                    say("error", repr(error))
            return True

        channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
        GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                          on_input)
        loop.run()

    def _interfaces_of(self, path):
        return {name: dict(properties) for name, (_info, properties) in self.objects[path].items()}

    def _manager_call(self, _conn, _sender, _path, _interface, method, _parameters, invocation):
        print("method", method, file=sys.stderr, flush=True)
        objects = {path: self._interfaces_of(path) for path in self.listed}
        invocation.return_value(GLib.Variant("(a{oa{sa{sv}}})", (objects,)))

    def _method_call(self, _conn, _sender, path, interface, method, parameters, invocation):
        print("method", method, file=sys.stderr, flush=True)
        handler = self.handlers.get((interface, method))
        if handler is None:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.NotSupported",
                                         "not in the stand-in")
            return
        invocation.return_value(handler(path, parameters))

    def _get_property(self, _conn, _sender, path, interface, name):
        return self.objects[path][interface][1][name]
