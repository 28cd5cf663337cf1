"""Takes a color from the screen as a user does, on a real X display: with a window of a known
color (#3A7FC1) on screen, the color picker is opened from the followed links list by keyboard,
Tab goes to the hex field and then to the pick button, Space starts the pick and a real click
on that window sets the sliders to 58, 127 and 193 and the hex field to #3A7FC1; OK then
appends #3A7FC1 to the list. Then, over a window of another color, Esc and a right click each
end a pick with the sliders as they were and the picker still open.

Everything is found as a screen reader finds it (AT-SPI), and pressed as a person would
(keyboard, pointer). Run by atspi.sh, on a private X display and session bus, with the
program's path.
"""

import shutil
import subprocess
import sys

import pyatspi

from atspi_session import (WAIT_SECONDS, activate_main_window, application, fail, find, key,
                           pump_until, report_on_failure, start, stop, tab_to_followed_links,
                           window_id, window_titled)

program = sys.argv[1]
focused = []  # (role, name) of each object that gained the focus, in order
report_on_failure.append(lambda: "focus went to: %r" % (focused,))
swatches = []
shown = {}  # what the picker showed last, for the failure report
report_on_failure.append(lambda: "the picker showed: %r" % (shown,))


def on_focus(event):
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    try:
        focused.append((event.source.getRoleName(), event.source.name))
    except Exception:  # the object went away before it could be read
        pass


def show_swatch(color, left):
    """A window filled with color, at the top of the screen, clear of the program's windows in
    the middle; returns its window id."""
    title = "swatch " + color
    swatches.append(subprocess.Popen(
        ["display", "-title", title, "-geometry", "+%d+40" % left, "-size", "160x160",
         "xc:" + color],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    return window_id("^" + title + "$")


def xdotool_values(command, *arguments):
    output = subprocess.run(["xdotool", command, "--shell", *arguments], check=True,
                            capture_output=True, text=True, timeout=WAIT_SECONDS).stdout
    return dict(line.split("=", 1) for line in output.split())


def point_into(window):
    """Moves the pointer into the middle of a swatch, and waits until it is there (xdotool's
    own --sync waits for ever when the pointer is there already)."""
    subprocess.run(["xdotool", "mousemove", "--window", window, "80", "80"], check=True,
                   timeout=WAIT_SECONDS)
    # xdotool's getwindowgeometry misplaces a framed window; xwininfo's corner is the real one.
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True, timeout=WAIT_SECONDS).stdout
    corner = [int(line.split(":")[1]) for line in info.splitlines()
              if line.strip().startswith(("Absolute upper-left X", "Absolute upper-left Y"))]
    target = (corner[0] + 80, corner[1] + 80)
    pump_until(lambda: (lambda at: (int(at["X"]), int(at["Y"])) == target)(
        xdotool_values("getmouselocation")), "the pointer in the swatch")


def click(button):
    subprocess.run(["xdotool", "click", str(button)], check=True, timeout=WAIT_SECONDS)


def sliders(picker):
    found = [find(picker, "slider", name) for name in ("Red", "Green", "Blue")]
    return found if all(found) else None


def values(picker):
    shown["sliders"] = tuple(
        int(round(slider.queryValue().currentValue)) for slider in sliders(picker))
    return shown["sliders"]


def hex_text(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def entries(listbox):
    return [listbox.getChildAtIndex(index).name for index in range(listbox.childCount)]


def open_picker(picked_entries=0):
    """Chooses "Custom Color" in the focused list: its last entry, before any picked ones."""
    mark = len(focused)
    key("End")
    for _ in range(picked_entries):
        key("Up")
    picker = pump_until(lambda: window_titled("Select A Color"), "the color picker")
    pump_until(lambda: len(focused) > mark and sliders(picker), "focus in the color picker")
    return picker


def tab_to_pick_button():
    """Tabs from wherever the picker's focus is until the pick button; the hex field must come
    on the way."""
    mark = len(focused)
    for _ in range(8):
        key("Tab")
        pump_until(lambda: len(focused) > mark, "the focus to move on Tab")
        if focused[-1] == ("push button", "Take a color from the screen"):
            break
        mark = len(focused)
    else:
        fail("Tab never reached the pick button")
    if ("text", "Hex color") not in focused:
        fail("Tab passed no hex field before the pick button")
    print("Tab reached the hex field and then the pick button")


def picking(picker):
    """The note beside the button says how to stop while a pick is under way."""
    note = find(picker, "notification", "Esc cancels")
    return note is not None and note.getState().contains(pyatspi.STATE_SHOWING)


def start_pick(picker):
    key("space")
    pump_until(lambda: picking(picker), "the pick to start")


for tool in ("display", "xwininfo"):
    if shutil.which(tool) is None:
        fail("%s is missing (scripts/install-deps.sh installs it)" % tool)
pyatspi.Registry.registerEventListener(on_focus, "focus:", "object:state-changed:focused")
start(program)
try:
    blue = show_swatch("#3A7FC1", 40)
    other = show_swatch("#C0FFEE", 240)
    tab_to_followed_links(focused)
    followed = find(application(), "list", "Followed Links:")

    picker = open_picker()
    tab_to_pick_button()
    field = find(picker, "text", "Hex color")
    start_pick(picker)
    point_into(blue)
    click(1)
    pump_until(lambda: not picking(picker), "the pick to end with the click")
    pump_until(lambda: values(picker) == (58, 127, 193), "sliders at 58, 127, 193")
    pump_until(lambda: hex_text(field) == "#3A7FC1", "the hex field to show #3A7FC1")
    print("a click on the #3A7FC1 window set the sliders to 58, 127, 193")

    key("Return")  # OK, the picker's default button
    pump_until(lambda: window_titled("Select A Color") is None, "OK to close the picker")
    pump_until(lambda: entries(followed)[-1:] == ["#3A7FC1"], "#3A7FC1 at the end of the list")
    print("OK appended #3A7FC1 to the followed links list")

    for way, end in (("Esc", lambda: key("Escape")), ("a right click", lambda: click(3))):
        activate_main_window()
        picker = open_picker(picked_entries=1)
        tab_to_pick_button()
        start_pick(picker)
        point_into(other)
        end()
        pump_until(lambda: not picking(picker), "%s to end the pick" % way)
        if values(picker) != (58, 127, 193):
            fail("after %s the sliders are at %r" % (way, values(picker)))
        # Still open, and the keyboard its own again: Tab goes on from the pick button to OK.
        mark = len(focused)
        key("Tab")
        pump_until(lambda: ("push button", "OK") in focused[mark:], "Tab to OK after %s" % way)
        print("%s ended the pick with the sliders unchanged and the picker open" % way)
        key("Escape")  # now it leaves the picker, adding nothing
        pump_until(lambda: window_titled("Select A Color") is None, "Esc to close the picker")
    if entries(followed).count("#3A7FC1") != 1:
        fail("the list holds %r" % entries(followed))
finally:
    for swatch in swatches:
        swatch.terminate()
    stop()
print("PASS: the screen pick took #3A7FC1, and Esc and a right click cancelled it")
