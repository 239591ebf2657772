#!/usr/bin/env python3
"""Draws the dialog editor's own pictures into resources/data: the placeholder bitmaps 3715 (32 x 32,
shown for icons) and 3726 (48 x 48, tiled in picture statics) and the cursor 5004 (moving a selected
control: a four-way arrow). Run from anywhere; it rewrites the three files."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP file; pixel(x, y) gives (r, g, b) with y counted from the top."""
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    bits = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(bits), 0, 0, 14 + len(header))
    return file_header + header + bits


def picture_frame(size):
    """A landscape placeholder: grey frame, sky, a yellow sun and a green hill."""
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return (128, 128, 128)
        if x in (1, size - 2) or y in (1, size - 2):
            return (255, 255, 255)
        sun_x, sun_y, sun_r = size * 2 // 3, size // 3, size // 8
        if (x - sun_x) ** 2 + (y - sun_y) ** 2 <= sun_r * sun_r:
            return (255, 204, 0)
        hill = size * 3 // 4 - ((x - size // 3) ** 2) * 4 // (size * 3)
        if y >= hill:
            return (0, 128, 64)
        return (166, 202, 240)
    return pixel


def cursor_move():
    """A 32 x 32 monochrome cursor: a black four-way arrow outlined in white, hotspot in the middle."""
    size, centre = 32, 15
    black = set()

    def arrow_points():
        for d in range(-11, 12):
            yield (centre + d, centre)
            yield (centre, centre + d)
        for step in range(4):  # the four heads
            for w in range(-step, step + 1):
                yield (centre + w, centre - 11 + step)
                yield (centre + w, centre + 11 - step)
                yield (centre - 11 + step, centre + w)
                yield (centre + 11 - step, centre + w)

    black.update(arrow_points())
    outline = set()
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in black:
                    outline.add((x + dx, y + dy))
    xor_rows, and_rows = [], []
    for y in reversed(range(size)):
        xor_bits = and_bits = 0
        for x in range(size):
            bit = 1 << (31 - x)
            if (x, y) in outline:
                xor_bits |= bit  # white
            elif (x, y) not in black:
                and_bits |= bit  # transparent
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, centre, centre, len(image), 6 + 16)
    return directory + entry + image


def write(path, data):
    with open(os.path.join(HERE, path), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    write("data/bitmap/3715.bmp", bmp24(32, 32, picture_frame(32)))
    write("data/bitmap/3726.bmp", bmp24(48, 48, picture_frame(48)))
    write("data/cursor/5004.cur", cursor_move())
