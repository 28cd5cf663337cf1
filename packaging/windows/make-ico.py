#!/usr/bin/env python3
"""Writes a Windows icon file holding the given PNG pictures, each as it is: Windows Vista and
later read PNG-compressed icon images of any size.

    make-ico.py OUT.ico IMAGE.png...
"""
import struct
import sys


def png_size(data, path):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"{path}: not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main():
    out, paths = sys.argv[1], sys.argv[2:]
    images = []
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        width, height = png_size(data, path)
        if width > 256 or height > 256:
            sys.exit(f"{path}: {width}x{height} is larger than an icon may be")
        images.append((width, height, data))
    images.sort(key=lambda image: image[0])

    # ICONDIR, then one ICONDIRENTRY per image (a size of 256 is written as 0), then the data.
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for width, height, data in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(data for _, _, data in images))


main()
