"""Reads the welcome page over AT-SPI as a screen reader does: it must be a document frame
named "Welcome", whose text is the welcome document's, opening with its title line, with line
ends between paragraphs and none of the toolkit's markers for table cells or pictures, whose
lines and words can be read where the caret stands, and whose caret follows the keyboard.

Then, with a welcome document of 40,000 paragraphs that arrives through a pipe this check
writes to, beside a copy of the program: the document frame is busy while the document is still
arriving, and not once it is complete, and the pieces it arrives in are not announced one by one
(a screen reader would fall behind reading them). And with a pipe no one ever writes to, the
window manager's close still ends the program at once, and cleanly.

Run by atspi.sh, on a private X display and session bus, with the program's path.
"""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_session import (WAIT_SECONDS, activate_main_window, application, close_main_window,
                           fail, find, key, pump_until, start, stop)

program = sys.argv[1]


def welcome_document():
    return find(application(), "document frame", "Welcome")


def whole_text(document):
    text = document.queryText()
    return text.getText(0, text.characterCount)


start(program)
try:
    document = pump_until(welcome_document, "welcome document frame on the accessibility bus")
    # The document arrives after the window; wait until its last paragraph is in.
    pump_until(lambda: "Happy page making!" in whole_text(document), "the whole welcome document")
    text = document.queryText()
    content = whole_text(document)
    if not content.startswith("Welcome to the Dapplex!\n"):
        fail("the text does not open with the title line: %r" % content[:60])
    for marker in ("\ufdd0", "\ufdd1", "\ufffc", "\u2029"):
        if marker in content:
            fail("the text holds the marker U+%04X" % ord(marker))
    if text.characterCount != len(content):
        fail("%d characters counted, %d read" % (text.characterCount, len(content)))
    line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
    if line[0] != "Welcome to the Dapplex!\n" or line[1] != 0:
        fail("the first line reads %r" % (line,))
    word = text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_WORD_START)
    if word[0] != "Welcome ":
        fail("the first word reads %r" % (word,))

    # The caret: on the document's first character when the page takes the focus, then on the
    # next paragraph's first after Down.
    activate_main_window()
    key("Tab")
    pump_until(lambda: document.getState().contains(pyatspi.STATE_FOCUSED),
               "focus on the document")
    if text.caretOffset != 0:
        fail("the caret stands at %d, not at the start" % text.caretOffset)
    key("Down")
    second = len("Welcome to the Dapplex!\n")
    pump_until(lambda: text.caretOffset == second, "the caret on the second paragraph")
finally:
    stop()

# A large document: busy, then done, and no flood of insertions.
changes = []


def on_text_changed(event):
    try:
        if event.source.name == "Welcome":
            changes.append(event.type)
    except Exception:
        pass


def busy(document):
    return document.getState().contains(pyatspi.STATE_BUSY)


def open_for_writing(pipe):
    """The pipe's writing end, once the program has opened it for reading."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            return os.open(pipe, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            if error.errno != errno.ENXIO or time.monotonic() > deadline:
                fail("the program did not open its welcome document: %s" % error)
            time.sleep(0.02)


def write_all(descriptor, data):
    view = memoryview(data)
    while view:
        try:
            view = view[os.write(descriptor, view):]
        except BlockingIOError:
            time.sleep(0.005)


paragraph = b"a paragraph of the large document\\par\n"
stage = tempfile.mkdtemp()
try:
    shutil.copy(program, stage)
    staged = os.path.join(stage, os.path.basename(program))
    pipe = os.path.join(stage, "Welcome to the Dapplex!.rtf")
    os.mkfifo(pipe)
    pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
    start(staged)
    try:
        writer = open_for_writing(pipe)
        write_all(writer, b"{\\rtf1 " + paragraph * 20_000)
        document = pump_until(welcome_document, "the large welcome document on the bus")
        # The rest of the document has not been written: it is arriving still.
        if not busy(document):
            fail("the document did not say it was busy while it arrived")
        write_all(writer, paragraph * 20_000 + b"}")
        os.close(writer)
        pump_until(lambda: not busy(document), "the large document finished loading")
        content = whole_text(document)
        if content.count("a paragraph of the large document") != 40_000:
            fail("the large document reads %d characters" % len(content))
        # The first piece (before the page knew it was loading) and the note at the end, at most.
        if len(changes) > 3:
            fail("%d text changes announced while the document arrived" % len(changes))
    finally:
        stop()

    # A pipe that never delivers holds nothing but the thread that reads it.
    app = start(staged)
    try:
        pump_until(welcome_document, "the welcome document frame of a pipe never written to")
        close_main_window()
        try:
            status = app.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            fail("the program did not end after its window was closed while its document "
                 "never arrived")
        if status != 0:
            fail("the program ended with status %d after its window was closed" % status)
    finally:
        if app.poll() is None:
            stop()
finally:
    shutil.rmtree(stage)
print("PASS: the welcome page reads as a document, line by line and word by word, a large one "
      "arrives without a flood of announcements, and a document that never arrives does not "
      "hold the program's end")
