#!/usr/bin/env python3
"""Writes the seeds of the welcome page fuzzer into FOLDER: the beginning of every shape of
welcome document the benchmark starts the program with (bench/welcome/make_documents.py), and
documents from a grammar of RTF that gives control words extreme parameters (font sizes,
spacing, indents, cell widths, nesting) and text unusual Unicode (no-break spaces, conjoining
jamo, marks, private-use and symbol-font characters, bidirectional and zero-width controls).

Usage: make_seeds.py FOLDER [COUNT]   (COUNT grammar documents, 300 unless given)
"""
import importlib.util
import io
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Seeds are cut to this: the fuzzer's inputs are at most twice as long.
SEED_BYTES = 48 * 1024


def bench_shapes():
    path = os.path.join(HERE, "..", "bench", "welcome", "make_documents.py")
    found = importlib.util.spec_from_file_location("make_documents", path)
    shapes = importlib.util.module_from_spec(found)
    found.loader.exec_module(shapes)
    return shapes.documents()


class Cut(io.RawIOBase):
    """Keeps the first SEED_BYTES written, and ends the writer once it has them."""

    class Full(Exception):
        pass

    def __init__(self):
        self.data = bytearray()

    def write(self, b):
        self.data += b[:SEED_BYTES - len(self.data)]
        if len(self.data) >= SEED_BYTES:
            raise Cut.Full()
        return len(b)


def shape_seed(write):
    cut = Cut()
    try:
        write(cut)
    except Cut.Full:
        pass
    data = bytes(cut.data)
    # A cut document still ends its groups, as most do.
    return data + b"}" * min(8, data.count(b"{") - data.count(b"}")) if data.startswith(b"{") else data


def u(code):
    """A character as RTF writes it: \\uN with N a signed 16-bit number."""
    return b"\\u%d?" % (code - 65536 if code > 32767 else code)


def surrogates(code):
    code -= 0x10000
    return u(0xD800 + (code >> 10)) + u(0xDC00 + (code & 0x3FF))


EXTREMES = [0, 1, 2, 3, 24, 300, 3276, 31680, 32767, 65535, 2147483647, -1, -31680,
            -2147483647]

ALPHABETS = [
    lambda r: b"word ",
    lambda r: b"ab\\~",
    lambda r: u(0x00A0) + b"x",
    lambda r: u(0x202F) + u(0x2007),
    lambda r: u(0x1100 + r.randrange(19)),
    lambda r: u(0x1161 + r.randrange(21)),
    lambda r: u(0xAC00 + r.randrange(11172)) + u(0x11A8 + r.randrange(27)),
    lambda r: u(0xFF76) + u(0xFF9E) * r.randrange(1, 40),
    lambda r: b"a" + u(0x0300 + r.randrange(112)) * r.randrange(1, 40),
    lambda r: u(0x0300 + r.randrange(112)),
    lambda r: u(0xE000 + r.randrange(0x1900)),
    lambda r: u(0xF020 + r.randrange(224)),
    lambda r: u(0x202A + r.randrange(5)),
    lambda r: u(0x2066 + r.randrange(4)),
    lambda r: u(0x200B + r.randrange(5)),
    lambda r: surrogates(0x1F468) + u(0x200D) + surrogates(0x1F469) + u(0x200D)
    + surrogates(0x1F467),
    lambda r: u(0xFFFC) + u(0xFFFD),
    lambda r: u(0xD800 + r.randrange(0x800)),
    lambda r: u(0x0E01 + r.randrange(40)),
    lambda r: u(0x4E00 + r.randrange(20000)),
    lambda r: u(0x0627 + r.randrange(20)) + u(0x064B),
    lambda r: u(0x0915 + r.randrange(30)) + u(0x094D),
    lambda r: b"\\tab ",
    lambda r: b"\\line ",
    lambda r: b"x",
]

WORDS = [b"\\fs", b"\\sb", b"\\sa", b"\\li", b"\\ri", b"\\fi", b"\\f", b"\\cf", b"\\highlight",
         b"\\uc", b"\\up", b"\\dn"]
TOGGLES = [b"\\qc", b"\\qj", b"\\qr", b"\\ql", b"\\b", b"\\i", b"\\ul", b"\\ulw", b"\\strike",
           b"\\super", b"\\sub", b"\\nosupersub", b"\\scaps", b"\\caps", b"\\rtlpar",
           b"\\ltrpar", b"\\plain", b"\\pard", b"\\par", b"\\v", b"\\v0"]


# No part of a grammar document grows past this, so that nesting never multiplies it.
PART_BYTES = 16 * 1024


def text(r):
    return (r.choice(ALPHABETS)(r) * r.choice([1, 3, 10, 100, 1000, 3000]))[:PART_BYTES]


def control(r):
    if r.random() < 0.5:
        return r.choice(WORDS) + str(r.choice(EXTREMES)).encode() + b" "
    return r.choice(TOGGLES) + b" "


def table(r, depth):
    cells = r.choice([1, 2, 3, 8, 64, 70]) if depth == 0 else r.choice([1, 2, 3])
    row = b"\\trowd\\trleft" + str(r.choice(EXTREMES)).encode()
    edge = 0
    for _ in range(cells):
        edge += r.choice([0, 1, 8, 300, 1500, 31680, 2147483647])
        row += b"\\cellx" + str(min(edge, 2147483647)).encode()
    body = b"\\intbl "
    for _ in range(cells):
        body += element(r, depth + 1)[:PART_BYTES // cells] + b"\\cell "
    if depth < 3 and r.random() < 0.2:
        body += (b"\\itap2 " + text(r) + b"\\nestcell{\\*\\nesttableprops\\trowd\\cellx"
                 + str(r.choice(EXTREMES)).encode() + b"\\nestrow}")
    rows = r.choice([1, 2, 10, 50]) if depth == 0 else 1
    return ((row + body + b"\\row\\pard ") * rows)[:PART_BYTES]


def field(r):
    target = b"https://example.org/" + b"x" * r.choice([1, 100, 1000, 8000])
    return b"{\\field{\\*\\fldinst HYPERLINK \"" + target + b"\"}{\\fldrslt " + text(r) + b"}}"


def picture(r):
    # A PNG header claiming a size, with no pixels behind it.
    width, height = r.choice([(1, 1), (2048, 2048), (4096, 4096), (65535, 1), (1, 65535)])
    header = (b"\x89PNG\r\n\x1a\n" + b"\x00\x00\x00\x0dIHDR" + width.to_bytes(4, "big")
              + height.to_bytes(4, "big") + b"\x08\x02\x00\x00\x00" + b"\x00" * 4)
    goal = str(r.choice(EXTREMES)).encode()
    return b"{\\pict\\pngblip\\picwgoal" + goal + b"\\pichgoal" + goal + b" " + header.hex().encode() + b"}"


def element(r, depth=0):
    choice = r.random()
    if choice < 0.45 or depth > 4:
        return text(r)
    if choice < 0.7:
        return control(r) + text(r)
    if choice < 0.8:
        return table(r, depth)
    if choice < 0.87:
        return field(r)
    if choice < 0.92:
        return picture(r)
    return b"{" + element(r, depth + 1)[:PART_BYTES] + b"}"


def grammar_document(r):
    fonts = (b"{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech\\fcharset2 Symbol;}"
             b"{\\f2\\fnil\\fcharset2 Wingdings;}{\\f3\\fcharset128 MS Mincho;}}")
    colours = b"{\\colortbl;\\red255\\green0\\blue0;}"
    body = b""
    for _ in range(r.randrange(1, 40)):
        body += element(r)
        if len(body) > 2 * SEED_BYTES:
            break
    return (b"{\\rtf1\\ansi" + fonts + colours + body)[:2 * SEED_BYTES] + b"}"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    os.makedirs(folder, exist_ok=True)
    for name, write in bench_shapes():
        with open(os.path.join(folder, "bench-" + name + ".rtf"), "wb") as f:
            f.write(shape_seed(write))
    rng = random.Random(28)
    for n in range(count):
        with open(os.path.join(folder, "grammar-%03d.rtf" % n), "wb") as f:
            f.write(grammar_document(rng))


if __name__ == "__main__":
    main()
