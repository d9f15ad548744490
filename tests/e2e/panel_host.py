#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for a desktop panel that hosts StatusNotifierItems, on the session bus.

  panel_host.py serve          own org.kde.StatusNotifierWatcher, with a host registered, and
                               read each item's properties whenever it says they changed, as a
                               panel does; prints each signal of an item ("signal NewToolTip")
                               and each menu entry it is told has changed ("menu-update ID
                               LABEL enabled|disabled visible|hidden"); runs until killed
  panel_host.py items          the registered items, one a line
  panel_host.py prop NAME      one property of the first item: Title, Status, IconName, Id,
                               Menu, ToolTip (its title, the text), IconPixmap (the sizes)
  panel_host.py menu           the item's menu entries: label, enabled, visible (tab-separated)
  panel_host.py click LABEL    sends the entry with this label a click, as a panel does
  panel_host.py click-group LABEL ID
                               sends the entry with this label and the entry numbered ID a click
                               together (EventGroup) and prints the numbers the menu did not know
  panel_host.py activate       clicks the icon itself
"""
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(connection, service, path, interface, method, signature, args, reply=None, timeout=5000):
    return connection.call_sync(service, path, interface, method,
                                GLib.Variant(signature, args) if signature else None,
                                GLib.VariantType(reply) if reply else None,
                                Gio.DBusCallFlags.NONE, timeout, None)


def serve():
    connection = bus()
    items = []
    loop = GLib.MainLoop()

    def item_address(entry):
        if "/" in entry:
            service, _, path = entry.partition("/")
            return service, "/" + path
        return entry, ITEM_PATH

    def read_item(entry):
        # What a panel does on every change signal: read everything again.
        service, path = item_address(entry)
        connection.call(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                        GLib.Variant("(s)", (ITEM_INTERFACE,)), None, Gio.DBusCallFlags.NONE,
                        5000, None, None)

    def on_item_signal(_conn, sender, _path, _interface, signal, _parameters):
        print("signal", signal, flush=True)
        for entry in items:
            if item_address(entry)[0] == sender or entry.startswith(sender):
                read_item(entry)

    def on_menu_update(_conn, _sender, _path, _interface, _signal, parameters):
        updated, _removed = parameters.unpack()
        for entry_id, properties in updated:
            print("menu-update", entry_id, properties.get("label", ""),
                  "enabled" if properties.get("enabled", True) else "disabled",
                  "visible" if properties.get("visible", True) else "hidden", flush=True)

    def method_call(_conn, sender, _path, _interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            (service,) = parameters.unpack()
            entry = sender + service if service.startswith("/") else service
            if entry not in items:
                items.append(entry)
            print("registered", entry, flush=True)
            connection.signal_subscribe(item_address(entry)[0], ITEM_INTERFACE, None, None, None,
                                        Gio.DBusSignalFlags.NONE, on_item_signal)
            connection.signal_subscribe(item_address(entry)[0], MENU_INTERFACE,
                                        "ItemsPropertiesUpdated", None, None,
                                        Gio.DBusSignalFlags.NONE, on_menu_update)
            connection.emit_signal(None, WATCHER_PATH, WATCHER, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (entry,)))
            read_item(entry)
        invocation.return_value(None)

    def get_property(_conn, _sender, _path, _interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    def on_owner_changed(_conn, _sender, _path, _interface, _signal, parameters):
        name, _old, new = parameters.unpack()
        if new == "":
            for entry in [e for e in items if item_address(e)[0] == name]:
                items.remove(entry)
                print("unregistered", entry, flush=True)

    info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
    connection.register_object(WATCHER_PATH, info.interfaces[0], method_call, get_property, None)
    connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                                on_owner_changed)
    (reply,) = call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus", "RequestName", "(su)", (WATCHER, 4), "(u)").unpack()
    if reply != 1:
        sys.exit("could not own " + WATCHER)
    print("serving", flush=True)
    loop.run()


def first_item(connection):
    (items,) = call(connection, WATCHER, WATCHER_PATH, "org.freedesktop.DBus.Properties", "Get",
                    "(ss)", (WATCHER, "RegisteredStatusNotifierItems"), "(v)").unpack()
    if not items:
        sys.exit("no item registered")
    entry = items[0]
    if "/" in entry:
        service, _, path = entry.partition("/")
        return service, "/" + path
    return entry, ITEM_PATH


def prop(connection, name):
    service, path = first_item(connection)
    (value,) = call(connection, service, path, "org.freedesktop.DBus.Properties", "Get", "(ss)",
                    (ITEM_INTERFACE, name), "(v)").unpack()
    if name == "ToolTip":
        return value[2]
    if name == "IconPixmap":
        return " ".join("%dx%d" % (width, height) for width, height, _ in value)
    return str(value)


def menu_entries(connection):
    service, _ = first_item(connection)
    menu_path = prop(connection, "Menu")
    _revision, layout = call(connection, service, menu_path, MENU_INTERFACE, "GetLayout", "(iias)",
                             (0, -1, []), "(u(ia{sv}av))").unpack()
    entries = []

    def walk(node):
        entry_id, properties, children = node
        if entry_id != 0 and properties.get("type") != "separator":
            entries.append((entry_id, properties.get("label", ""),
                            properties.get("enabled", True), properties.get("visible", True)))
        for child in children:
            walk(child)

    walk(layout)
    return service, menu_path, entries


def click(connection, label):
    service, menu_path, entries = menu_entries(connection)
    matches = [entry_id for entry_id, text, _, _ in entries if text == label]
    if not matches:
        sys.exit("no entry '%s' in %s" % (label, [text for _, text, _, _ in entries]))
    # The entry may open a box that waits for the user, so no answer is waited for.
    message = Gio.DBusMessage.new_method_call(service, menu_path, MENU_INTERFACE, "Event")
    message.set_body(GLib.Variant("(isvu)", (matches[0], "clicked", GLib.Variant("i", 0), 0)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    connection.send_message(message, Gio.DBusSendMessageFlags.NONE)
    connection.flush_sync(None)


def click_group(connection, label, other_id):
    service, menu_path, entries = menu_entries(connection)
    matches = [entry_id for entry_id, text, _, _ in entries if text == label]
    if not matches:
        sys.exit("no entry '%s' in %s" % (label, [text for _, text, _, _ in entries]))
    events = [(entry_id, "clicked", GLib.Variant("i", 0), 0) for entry_id in (matches[0], other_id)]
    (unknown,) = call(connection, service, menu_path, MENU_INTERFACE, "EventGroup", "(a(isvu))",
                      (events,), "(ai)").unpack()
    print(" ".join(str(entry_id) for entry_id in unknown))


def activate(connection):
    service, path = first_item(connection)
    message = Gio.DBusMessage.new_method_call(service, path, ITEM_INTERFACE, "Activate")
    message.set_body(GLib.Variant("(ii)", (0, 0)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    connection.send_message(message, Gio.DBusSendMessageFlags.NONE)
    connection.flush_sync(None)


def main():
    command = sys.argv[1]
    if command == "serve":
        serve()
        return
    connection = bus()
    if command == "items":
        (items,) = call(connection, WATCHER, WATCHER_PATH, "org.freedesktop.DBus.Properties",
                        "Get", "(ss)", (WATCHER, "RegisteredStatusNotifierItems"), "(v)").unpack()
        for entry in items:
            print(entry)
    elif command == "prop":
        print(prop(connection, sys.argv[2]))
    elif command == "menu":
        for _, label, enabled, visible in menu_entries(connection)[2]:
            print("%s\t%s\t%s" % (label, "enabled" if enabled else "disabled",
                                  "visible" if visible else "hidden"))
    elif command == "click":
        click(connection, sys.argv[2])
    elif command == "click-group":
        click_group(connection, sys.argv[2], int(sys.argv[3]))
    elif command == "activate":
        activate(connection)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
