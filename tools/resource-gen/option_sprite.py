#!/usr/bin/env python3
"""Generates the option button's sprite: resources/PNG/OPTION.png.

Deterministic, Python 3 standard library only. 13 x 104 pixels, 8-bit RGBA, not interlaced, one
IDAT chunk, every row with filter type 0, with sRGB, gAMA and cHRM chunks. One column of eight
13 x 13 cells, top to bottom:
  0-3  not selected: normal, hot, pressed, disabled
  4-7  selected:     normal, hot, pressed, disabled
Each cell holds a round box 12 pixels across (the cell's top row and right column stay fully
transparent) with a soft, anti-aliased edge: a thin ring over a gently shaded face, grey when
normal, light blue when hot, blue when pressed, pale grey when disabled; the selected cells add a
dark blue dot with a small highlight.

Usage: option_sprite.py [output root]   (default: the repository's resources/ folder)
"""

import os
import struct
import sys
import zlib

CELL = 13
CELLS = 8
SUPERSAMPLE = 8
CENTRE_X, CENTRE_Y = 6.0, 7.0   # the box spans x 0..12 and y 1..13 (pixel edges)
RADIUS = 6.0
RING = 1.15

# ring colour, face colour at the top, face colour at the bottom, per state
LOOKS = {
    "normal": ((128, 134, 140), (255, 255, 255), (226, 229, 233)),
    "hot": ((74, 146, 204), (240, 249, 255), (203, 229, 249)),
    "pressed": ((36, 101, 168), (206, 229, 248), (160, 200, 236)),
    "disabled": ((190, 195, 200), (248, 248, 248), (240, 241, 242)),
}
DOT = {
    "normal": ((21, 66, 139), (74, 133, 214)),
    "hot": ((24, 82, 165), (92, 156, 232)),
    "pressed": ((14, 52, 112), (58, 110, 186)),
    "disabled": ((160, 168, 176), (196, 201, 206)),
}
STATES = ["normal", "hot", "pressed", "disabled"]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def cell_pixel(x, y, state, selected):
    """Straight RGBA of one pixel of a cell, by supersampling its area."""
    ring, top, bottom = LOOKS[state]
    dot_dark, dot_light = DOT[state]
    acc = [0.0, 0.0, 0.0, 0.0]
    n = SUPERSAMPLE
    for sy in range(n):
        for sx in range(n):
            px = x + (sx + 0.5) / n
            py = y + (sy + 0.5) / n
            dx, dy = px - CENTRE_X, py - CENTRE_Y
            d = (dx * dx + dy * dy) ** 0.5
            if d > RADIUS:
                continue
            if d > RADIUS - RING:
                colour = ring
            else:
                t = (py - (CENTRE_Y - RADIUS)) / (2 * RADIUS)
                colour = mix(top, bottom, max(0.0, min(1.0, t)))
                if selected:
                    r_dot = 2.6
                    if d <= r_dot:
                        # a dot lit from the upper left
                        hx, hy = dx + 0.9, dy + 0.9
                        h = max(0.0, 1.0 - (hx * hx + hy * hy) ** 0.5 / (r_dot + 0.9))
                        colour = mix(dot_dark, dot_light, h * 0.8)
            acc[0] += colour[0]
            acc[1] += colour[1]
            acc[2] += colour[2]
            acc[3] += 1.0
    if acc[3] == 0:
        return (0, 0, 0, 0)
    cover = acc[3] / (n * n)
    rgb = [int(round(acc[i] / acc[3])) for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], int(round(cover * 255)))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def build():
    rows = []
    for index in range(CELLS):
        state = STATES[index % 4]
        selected = index >= 4
        for y in range(CELL):
            row = bytearray([0])  # filter type 0
            for x in range(CELL):
                if y == 0 or x == CELL - 1:
                    row += bytes(4)
                else:
                    row += bytes(cell_pixel(x, y, state, selected))
            rows.append(bytes(row))
    raw = b"".join(rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", CELL, CELL * CELLS, 8, 6, 0, 0, 0))
    png += chunk(b"sRGB", bytes([0]))
    png += chunk(b"gAMA", struct.pack(">I", 45455))
    png += chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    folder = os.path.join(root, "PNG")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "OPTION.png"), "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
