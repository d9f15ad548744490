# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the pixels of one colour on an Xvfb screen kept as an XWD file (Xvfb -fbdir).

  screen_pixels.py FILE RRGGBB          prints how many pixels are exactly that colour
  screen_pixels.py FILE RRGGBB where    prints their count and the middle of the box round them
                                        (x and y, a space between), or 0 alone for none
"""
import struct
import sys


def main():
    path, colour = sys.argv[1], int(sys.argv[2], 16)
    where = sys.argv[3:] == ["where"]
    with open(path, "rb") as screen:
        data = screen.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32 or depth != 24:
        sys.exit(f"a screen of {bits_per_pixel} bits a pixel, depth {depth}: not read here")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    count = 0
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        row = data[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]
        for x, pixel in enumerate(struct.unpack(f"{order}{width}I", row)):
            if pixel & 0xFFFFFF == colour:
                count += 1
                left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
    if where and count:
        print(count, (left + right) // 2, (top + bottom) // 2)
    else:
        print(count)


main()
