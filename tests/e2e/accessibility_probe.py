#!/usr/bin/python3
"""What a screen reader gets of the clock's programs over AT-SPI, on the session's accessibility bus.

Usage: accessibility_probe.py line
           the clock window's name, then its text, a line each
       accessibility_probe.py controls TITLE
           every control of the window TITLE, a line each: role|name|checked|enabled
       accessibility_probe.py act TITLE ROLE NAME ACTION
           does ACTION (its name, as "Toggle" or "Press") of the control of that role and name
Fails (status 1) when the window or the control is not there.
"""
import sys

import pyatspi


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None:
                yield app, window


def clock_window():
    for app, window in windows():
        # The clock's window is named by its line; its title stays as its description.
        if app.name == "KIRANDEL" and window.description == "KIRANDEL":
            return window
    sys.exit("no clock window on the accessibility bus")


def window_titled(title):
    for _, window in windows():
        if window.name == title:
            return window
    sys.exit(f"no window {title!r} on the accessibility bus")


def controls(window):
    for i in range(window.childCount):
        control = window.getChildAtIndex(i)
        if control is not None:
            yield control


def describe(control):
    states = control.getState()
    checked = "checked" if states.contains(pyatspi.STATE_CHECKED) else "-"
    enabled = "enabled" if states.contains(pyatspi.STATE_ENABLED) else "disabled"
    return f"{control.getRoleName()}|{control.name}|{checked}|{enabled}"


def main(args):
    if args[:1] == ["line"]:
        window = clock_window()
        print(window.name)
        print(window.queryText().getText(0, -1))
    elif args[:1] == ["controls"] and len(args) == 2:
        for control in controls(window_titled(args[1])):
            print(describe(control))
    elif args[:1] == ["act"] and len(args) == 5:
        _, title, role, name, action = args
        for control in controls(window_titled(title)):
            if control.getRoleName() == role and control.name == name:
                actions = control.queryAction()
                for k in range(actions.nActions):
                    if actions.getName(k) == action:
                        actions.doAction(k)
                        return
                sys.exit(f"{role} {name!r} has no action {action!r}")
        sys.exit(f"no {role} {name!r} in {title!r}")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
