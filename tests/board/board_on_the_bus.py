#!/usr/bin/env python3
"""The board as a screen reader finds it on the real accessibility bus.

Run by board_on_the_bus.sh inside its own X server, session bus and
accessibility bus, with the program started. Each step is one state of the
board (at x1, at x2, x2 with its menu open); the script checks what the bus
shows of the board's windows and exits non-zero at the first difference."""
import subprocess
import sys
import time

import dbus

ACC = "org.a11y.atspi.Accessible"
SHOWING = 1 << 25
TITLE = "ソラトビ - 型番:472"

session = dbus.SessionBus()
address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
    dbus_interface="org.a11y.Bus")
bus = dbus.bus.BusConnection(address)


class Node:
    def __init__(self, ref):
        self.name, self.path = str(ref[0]), str(ref[1])
        self.obj = bus.get_object(self.name, self.path)

    def prop(self, p):
        return self.obj.Get(ACC, p, dbus_interface="org.freedesktop.DBus.Properties")

    def role(self):
        return str(self.obj.GetRoleName(dbus_interface=ACC))

    def label(self):
        return str(self.prop("Name"))

    def children(self):
        return [Node(c) for c in self.obj.GetChildren(dbus_interface=ACC)]

    def extents(self):
        e = self.obj.GetExtents(dbus.UInt32(0), dbus_interface="org.a11y.atspi.Component")
        return tuple(int(v) for v in e)

    def showing(self):
        return bool(self.obj.GetState(dbus_interface=ACC)[0] & SHOWING)


class Mismatch(Exception):
    pass


def fail(text):
    print("board on the bus: " + text, file=sys.stderr)
    sys.exit(1)


def expect(what, got, wanted):
    if got != wanted:
        raise Mismatch(f"{what}: {got!r}, not {wanted!r}")


def until_seen(stage):
    """Runs stage until the bus shows what it expects (the program answers
    a key or a click in its own time), for at most 20 seconds."""
    deadline = time.monotonic() + 20
    while True:
        try:
            return stage()
        except (Mismatch, dbus.DBusException, IndexError) as e:
            if time.monotonic() > deadline:
                fail(str(e))
            time.sleep(0.1)


def board_windows():
    root = Node(("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"))
    apps = root.children()
    if not apps:
        raise Mismatch("no application on the bus")
    return [w for w in apps[0].children() if w.label() == TITLE]


def key(*keys):
    subprocess.run(["xdotool", *keys], check=True)


def check_shown(window, size):
    expect("the board's role", window.role(), "frame")
    expect("the board's size", window.extents()[2:], size)
    parts = window.children()
    expect("the board's parts", len(parts), 41)
    factor = size[0] // 711
    x, y, _, _ = window.extents()
    cell = parts[1]
    expect("cell 1", cell.label(), "整理券 1 表示なし")
    expect("cell 40", parts[40].label(), "整理券 40 表示なし")
    # Fare cell 1 stands at (109, 36), 52 x 20, on the board.
    expect("cell 1's place", cell.extents(), (x + 109 * factor, y + 36 * factor,
                                              52 * factor, 20 * factor))
    return parts


def at_one():
    windows = board_windows()
    expect("board windows at x1", len(windows), 1)
    check_shown(windows[0], (711, 227))


def at_two():
    windows = board_windows()
    expect("board windows at x2", len(windows), 2)
    shown = [w for w in windows if w.showing()]
    hidden = [w for w in windows if not w.showing()]
    expect("board windows showing at x2", len(shown), 1)
    expect("the hidden board's parts", len(hidden[0].children()), 0)
    check_shown(shown[0], (1422, 454))


def menu_open():
    shown = [w for w in board_windows() if w.showing()][0]
    parts = shown.children()
    expect("parts with the menu open", len(parts), 42)
    menu = parts[-1]
    expect("the menu's name", menu.label(), "運賃表示器のメニュー")
    expect("the menu's window", str(menu.prop("Parent")[1]), shown.path)
    expect("the menu's first item", menu.children()[0].label(), "表示 ×1")


def main():
    until_seen(at_one)
    key("mousemove", "20", "100", "click", "1")
    key("key", "ctrl+2")
    until_seen(at_two)
    key("mousemove", "40", "200", "click", "3")
    until_seen(menu_open)
    key("key", "Escape")
    print("board on the bus: as seen")


main()
