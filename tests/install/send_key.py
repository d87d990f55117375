#!/usr/bin/env python3
"""Presses keys in the game's window on an X display, as a player would.

    send_key.py [--while PID] TITLE KEYSYM...   (e.g. send_key.py --while 4242 Kestrune F12)

Waits for a viewable window of that title, then sends each key's press and
release to it through the X server (libX11 alone, so nothing but the display
is needed); with no key it only waits. It waits as long as process PID runs
(a loaded machine may take long to show the game), else up to 20 seconds,
and never more than two minutes; exit 1 when no such window came.
"""
import ctypes
import ctypes.util
import os
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
Window = ctypes.c_ulong


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("root", Window), ("subwindow", Window),
                ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("keycode", ctypes.c_uint),
                ("same_screen", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("key", XKeyEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


def windows(display, window):
    root, parent = Window(), Window()
    children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return
    for i in range(count.value):
        yield children[i]
        yield from windows(display, children[i])


def find(display, title):
    for window in windows(display, x11.XDefaultRootWindow(display)):
        name = ctypes.c_char_p()
        attributes = XWindowAttributes()
        if x11.XFetchName(display, window, ctypes.byref(name)) and name.value == title.encode() and \
                x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and attributes.map_state == 2:
            return window
    return None


def send(display, window, keysym, press):
    event = XEvent()
    event.key.type = 2 if press else 3  # KeyPress, KeyRelease
    event.key.display = display
    event.key.window = window
    event.key.root = x11.XDefaultRootWindow(display)
    event.key.keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym.encode()))
    event.key.same_screen = 1
    x11.XSendEvent(display, window, 1, 1 if press else 2, ctypes.byref(event))  # KeyPress/ReleaseMask


def running(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def main():
    args = sys.argv[1:]
    pid = None
    if args[:1] == ["--while"]:
        pid, args = int(args[1]), args[2:]
    title, keys = args[0], args[1:]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("send_key.py: no X display")
    started = time.time()

    def waiting():
        elapsed = time.time() - started
        return elapsed < 120 and (running(pid) if pid else elapsed < 20)

    window = find(display, title)
    while window is None and waiting():
        time.sleep(0.2)
        window = find(display, title)
    if window is None:
        sys.exit("send_key.py: no window titled " + title)
    x11.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
    time.sleep(0.5)
    for key in keys:
        send(display, window, key, True)
        x11.XFlush(display)
        time.sleep(0.2)
        send(display, window, key, False)
        x11.XSync(display, 0)
        time.sleep(0.5)


main()
