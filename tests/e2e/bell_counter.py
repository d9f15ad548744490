#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the X server's bells on $DISPLAY: prints one line, the boot-clock time in seconds, for
each bell the server rings (XKB's BellNotify, which every client's XBell raises), until killed."""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]

XKB_USE_CORE_KBD = 0x0100
XKB_BELL_NOTIFY = 8
XKB_BELL_NOTIFY_MASK = 1 << XKB_BELL_NOTIFY


class XkbAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int),
                ("device", ctypes.c_uint)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
opcode, event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
major, minor = ctypes.c_int(1), ctypes.c_int(0)
if not x11.XkbQueryExtension(display, ctypes.byref(opcode), ctypes.byref(event_base),
                             ctypes.byref(error_base), ctypes.byref(major), ctypes.byref(minor)):
    sys.exit("the X server has no XKB")
x11.XkbSelectEvents(display, XKB_USE_CORE_KBD, XKB_BELL_NOTIFY_MASK, XKB_BELL_NOTIFY_MASK)
x11.XFlush(display)
print("ready", flush=True)
event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
while True:
    x11.XNextEvent(display, event)
    seen = XkbAnyEvent.from_buffer(event)
    if seen.type == event_base.value and seen.xkb_type == XKB_BELL_NOTIFY:
        print(f"{time.clock_gettime(time.CLOCK_BOOTTIME):.3f}", flush=True)
