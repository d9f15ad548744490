# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and works a running program's windows through the desktop's accessibility
interface (AT-SPI), as a screen reader does.

  accessible_tree.py dump APP          one line per accessible object of every window:
                                       "window title: role|name|description|focused"
  accessible_tree.py press APP NAME ROLE
                                       does the first action of the object so named
  accessible_tree.py value APP NAME ROLE
                                       prints the text the object so named holds
  accessible_tree.py windows APP       one line per window: "title|role|shown" or "title|role|"
  accessible_tree.py centre APP NAME ROLE
                                       prints "x y": the middle of the object on the screen,
                                       for a real mouse click there
  accessible_tree.py places APP        one line per object of every window that is showing:
                                       "window title: role|name|x y width height" on the screen
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(name):
    # The program registers with the accessibility bus shortly after it starts.
    for _ in range(200):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.1)
    sys.exit(f"no application {name} on the accessibility bus")


def tree(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from tree(child)


def dump(app):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        for node in tree(window):
            focused = node.get_state_set().contains(Atspi.StateType.FOCUSED)
            print(f"{window.get_name()}: {node.get_role_name()}|{node.get_name()}|"
                  f"{node.get_description()}|{'focused' if focused else ''}")


def windows(app):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is None:  # gone meanwhile
            continue
        shown = window.get_state_set().contains(Atspi.StateType.SHOWING)
        print(f"{window.get_name()}|{window.get_role_name()}|{'shown' if shown else ''}")


def find(app, name, role):
    for node in tree(app):
        if node.get_name() == name and node.get_role_name() == role:
            return node
    sys.exit(f"no {role} named {name}")


def press(app, name, role):
    Atspi.Action.do_action(find(app, name, role), 0)


def value(app, name, role):
    node = find(app, name, role)
    print(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))


def centre(app, name, role):
    box = Atspi.Component.get_extents(find(app, name, role), Atspi.CoordType.SCREEN)
    print(box.x + box.width // 2, box.y + box.height // 2)


def places(app):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        for node in tree(window):
            if not node.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
            print(f"{window.get_name()}: {node.get_role_name()}|{node.get_name()}|"
                  f"{box.x} {box.y} {box.width} {box.height}")


def main():
    command, app = sys.argv[1], application(sys.argv[2])
    if command == "dump":
        dump(app)
    elif command == "places":
        places(app)
    elif command == "windows":
        windows(app)
    elif command in ("press", "value", "centre"):
        {"press": press, "value": value, "centre": centre}[command](app, sys.argv[3], sys.argv[4])
    else:
        sys.exit(f"unknown command {command}")


main()
