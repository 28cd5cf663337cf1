"""Listens as a screen reader does (AT-SPI) while the keyboard tabs into the followed links list
with nothing selected and presses Home, Down and End: Tab must focus the list by its caption,
Home and Down must focus and select Red and then Orange, and End must choose "Custom Color",
which opens the color picker.

Run by atspi.sh, on a private X display and session bus, with the program's path.
"""

import sys

import pyatspi

from atspi_session import (key, pump_until, report_on_failure, start, stop, tab_to_followed_links,
                           window_titled)

program = sys.argv[1]
focused = []  # (role, name, selected) of each object that gained the focus, in order
report_on_failure.append(lambda: "focus went to: %r" % (focused,))


def on_focus(event):
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    try:
        source = event.source
        selected = source.getState().contains(pyatspi.STATE_SELECTED)
        focused.append((source.getRoleName(), source.name, selected))
    except Exception:  # the object went away before it could be read
        pass


def expect_focus(role, name, selected, after):
    def arrived():
        return any(entry == (role, name, selected) for entry in focused[after:])

    pump_until(arrived, "focus on the %s %r (selected: %s)" % (role, name, selected))
    print("focus on the %s %r%s" % (role, name, ", selected" if selected else ""))


pyatspi.Registry.registerEventListener(on_focus, "focus:", "object:state-changed:focused")
start(program)
try:
    # The generator page; its first control in the tab order is the followed links list, which
    # has nothing selected yet.
    mark = tab_to_followed_links(focused)
    expect_focus("list", "Followed Links:", False, mark)

    for name, entry in (("Home", "Red"), ("Down", "Orange")):
        mark = len(focused)
        key(name)
        expect_focus("list item", entry, True, mark)

    key("End")
    pump_until(lambda: window_titled("Select A Color"), "color picker after End")
    print("End opened the color picker")
finally:
    stop()
print("PASS: Tab, Home, Down and End were announced as a list box's")
