# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an Xvfb screen kept as an XWD file (Xvfb -fbdir).

  screen_pixels.py FILE RRGGBB          prints how many pixels are exactly that colour
  screen_pixels.py FILE RRGGBB where    prints their count and the middle of the box round them
                                        (x and y, a space between), or 0 alone for none
  screen_pixels.py FILE png OUT         writes the screen to OUT as a PNG, a screenshot to keep
"""
import struct
import sys
import zlib


def read_screen(path):
    """The screen's width, height and rows, each row a tuple of 0xRRGGBB pixels."""
    with open(path, "rb") as screen:
        data = screen.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32 or depth != 24:
        sys.exit(f"a screen of {bits_per_pixel} bits a pixel, depth {depth}: not read here")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    rows = [
        tuple(pixel & 0xFFFFFF for pixel in struct.unpack(
            f"{order}{width}I", data[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]))
        for y in range(height)
    ]
    return width, height, rows


def count(rows, colour, where):
    total = 0
    left, top, right, bottom = len(rows[0]) if rows else 0, len(rows), -1, -1
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel == colour:
                total += 1
                left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
    if where and total:
        print(total, (left + right) // 2, (top + bottom) // 2)
    else:
        print(total)


def write_png(width, height, rows, out):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(
        b"\0" + b"".join(struct.pack(">I", pixel)[1:] for pixel in row) for row in rows)
    with open(out, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        png.write(chunk(b"IEND", b""))


def main():
    path, what = sys.argv[1], sys.argv[2]
    width, height, rows = read_screen(path)
    if what == "png":
        write_png(width, height, rows, sys.argv[3])
    else:
        count(rows, int(what, 16), sys.argv[3:] == ["where"])


main()
