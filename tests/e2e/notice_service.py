#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in desktop notification service on the session bus: owns
org.freedesktop.Notifications and writes a line to LOG for every call, until killed:
  notify <TAB> replaces_id <TAB> id <TAB> app_name <TAB> app_icon <TAB> summary <TAB> body
  close <TAB> id

  notice_service.py LOG
"""
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def main():
    log = open(sys.argv[1], "a", encoding="utf-8")
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    state = {"next": 1}

    def method_call(_conn, _sender, _path, _interface, method, parameters, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, _actions, _hints, _timeout = parameters.unpack()
            number = replaces if replaces != 0 else state["next"]
            if replaces == 0:
                state["next"] += 1
            log.write("notify\t%d\t%d\t%s\t%s\t%s\t%s\n" % (replaces, number, app, icon, summary, body))
            log.flush()
            invocation.return_value(GLib.Variant("(u)", (number,)))
        elif method == "CloseNotification":
            (number,) = parameters.unpack()
            log.write("close\t%d\n" % number)
            log.flush()
            connection.emit_signal(None, PATH, NAME, "NotificationClosed",
                                   GLib.Variant("(uu)", (number, 3)))
            invocation.return_value(None)
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1", "1.2")))

    info = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object(PATH, info.interfaces[0], method_call, None, None)
    (reply,) = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "RequestName",
                                    GLib.Variant("(su)", (NAME, 4)), GLib.VariantType("(u)"),
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()
    if reply != 1:
        sys.exit("could not own " + NAME)
    print("serving", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
