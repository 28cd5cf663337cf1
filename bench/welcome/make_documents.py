#!/usr/bin/env python3
"""Writes the large and hostile welcome documents that run.sh starts the program with.

Usage: make_documents.py FOLDER   (one file or folder per kind, named after it)
"""
import os
import random
import struct
import sys
import zlib


def png(width, height):
    """A PNG of one colour: a few kilobytes that decode to width x height pixels."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + b"\xff\x80\x00" * width
    pixels = zlib.compress(row * height, 9)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def documents():
    yield "paragraphs", lambda f: f.write(b"{\\rtf1 " + b"word\\par\n" * 1_000_000 + b"}")
    yield "one-row-of-cells", lambda f: f.write(
        b"{\\rtf1\\trowd\\cellx1000 " + b"\\intbl c\\cell " * 100_000 + b"\\row}")
    yield "rows-without-end", lambda f: f.write(
        b"{\\rtf1 " + b"\\trowd\\cellx1000\\intbl r\\cell\n" * 50_000 + b"}")
    yield "bold-groups", lambda f: f.write(b"{\\rtf1 " + b"{\\b x}" * 200_000 + b"}")
    yield "alternating-format", lambda f: f.write(b"{\\rtf1 " + b"{\\b x}y" * 200_000 + b"}")
    yield "one-long-line", lambda f: f.write(b"{\\rtf1 " + b"a" * 10_000_000 + b"}")
    yield "deep-nesting", lambda f: f.write(
        b"{\\rtf1 a" + b"{" * 1_000_000 + b"x" + b"}" * 1_000_000 + b"}")
    yield "bogus-bin", lambda f: f.write(b"{\\rtf1 a{\\pict\\pngblip\\bin2000000000 xy}}")
    yield "huge-table", lambda f: f.write(
        b"{\\rtf1 " + (b"\\trowd" + b"".join(b"\\cellx%d" % (150 * (c + 1)) for c in range(64))
                       + b"\\intbl cell\\cell" * 64 + b"\\row\n") * 2_000 + b"}")
    bomb = png(4096, 4096).hex().encode()
    yield "picture-bomb", lambda f: f.write(
        b"{\\rtf1 " + (b"{\\pict\\pngblip " + bomb + b"}") * 40 + b"}")
    yield "fifty-megabytes", lambda f: [f.write(
        b"{\\rtf1 ")] + [f.write(b"Lorem ipsum dolor sit amet, consectetur adipiscing elit.\\par\n"
                                 * 10_000) for _ in range(85)] + [f.write(b"}")]
    rng = random.Random(1)
    yield "garbage", lambda f: f.write(bytes(rng.getrandbits(8) for _ in range(10_000_000)))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, write in documents():
        path = os.path.join(folder, name + ".rtf")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                write(f)
    os.makedirs(os.path.join(folder, "a-folder.rtf"), exist_ok=True)


main()
