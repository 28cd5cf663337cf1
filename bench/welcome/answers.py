"""With assistive technology on, starts the program and reports how soon it answers: launch to
window mapped, and, while the welcome document is still arriving, how long each Ctrl+Tab takes
to bring the next page's tab into focus, as a screen reader hears it over AT-SPI.

Usage (on an X display, inside a session bus; run.sh arranges both): answers.py PROGRAM PRESSES
Prints "mapped_ms=N slowest_tab_ms=N tabs=N".
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

program, presses = sys.argv[1], int(sys.argv[2])
focused = []  # (time, name) of each object that took the focus


def on_focus(event):
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    try:
        focused.append((time.monotonic(), event.source.name))
    except Exception:  # gone before it could be read
        pass


def pump_until(condition, seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if condition():
            return True
        time.sleep(0.002)
    return False


pyatspi.Registry.registerEventListener(on_focus, "focus:", "object:state-changed:focused")
environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
started = time.monotonic()
app = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
try:
    window = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Dapplex 1\\.0$"],
        check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
    mapped = time.monotonic() - started
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=60)
    pages = ["Dapplex", "Help", "Welcome"]
    slowest = 0.0
    answered = 0
    for press in range(presses):
        expected = pages[press % 3]
        mark = len(focused)
        pressed = time.monotonic()
        subprocess.run(["xdotool", "key", "ctrl+Tab"], check=True)
        if not pump_until(lambda: any(name == expected for _, name in focused[mark:]), 30):
            print("no answer to Ctrl+Tab within 30 s", file=sys.stderr)
            break
        at = next(t for t, name in focused[mark:] if name == expected)
        slowest = max(slowest, at - pressed)
        answered += 1
    print("mapped_ms=%d slowest_tab_ms=%d tabs=%d" % (mapped * 1000, slowest * 1000, answered))
finally:
    app.terminate()
    app.wait(timeout=60)
