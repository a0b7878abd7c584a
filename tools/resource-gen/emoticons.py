#!/usr/bin/env python3
"""Draws the main window's ten emoticons and the address-book button's picture.

Deterministic: the same PNG bytes on every run. Shapes are filled with 4x4 supersampling for
smooth edges; the files are written with zlib from the standard library.

    python3 tools/resource-gen/emoticons.py     (from the repository root)
"""
import math
import os
import struct
import zlib

SS = 4  # samples per pixel edge


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(w)] for _ in range(h)]

    def fill(self, inside, color, alpha=1.0):
        """Composites `color` (r, g, b) over the pixels where inside(x, y) holds."""
        r, g, b = (c / 255.0 for c in color)
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SS * SS)
                pr, pg, pb, pa = self.px[y][x]
                na = a + pa * (1 - a)
                self.px[y][x] = (
                    (r * a + pr * pa * (1 - a)) / na,
                    (g * a + pg * pa * (1 - a)) / na,
                    (b * a + pb * pa * (1 - a)) / na,
                    na,
                )

    def png(self):
        raw = b""
        for row in self.px:
            raw += b"\0" + b"".join(
                bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in p) for p in row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, start=0.0, end=360.0):
    """An arc of a circle, angles in degrees clockwise from 3 o'clock (y grows downward)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= a <= end if start <= end else (a >= start or a <= end)
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2
    return inside


def heart(cx, cy, s):
    def inside(x, y):
        u, v = (x - cx) / s, -(y - cy) / s
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    return inside


YELLOW, EDGE, DARK, WHITE = (255, 206, 58), (214, 140, 18), (74, 44, 12), (255, 255, 255)
RED, PINK, BLUE = (226, 48, 64), (240, 110, 130), (40, 70, 140)


def face(c, color=YELLOW, edge=EDGE):
    w = c.w
    c.fill(circle(w / 2, 16, 14.5), edge)
    c.fill(circle(w / 2, 16, 13.2), color)
    c.fill(ellipse(w / 2 - 4, 11.5, 7, 4.5), (255, 236, 150), 0.55)  # gloss


def eyes(c, dx=0.0):
    m = c.w / 2
    c.fill(ellipse(m - 5 + dx, 12.5, 1.8, 2.6), DARK)
    c.fill(ellipse(m + 5 + dx, 12.5, 1.8, 2.6), DARK)


def draw(name):
    w = 30 if name == "kiss" else 32
    c = Canvas(w, 32)
    m = w / 2
    if name == "heart":
        c.fill(heart(m, 17, 12.5), (176, 20, 40))
        c.fill(heart(m, 17, 11.2), RED)
        c.fill(ellipse(m - 5, 11, 3.5, 2.5), (255, 160, 170), 0.7)
        return c
    if name == "angry":
        face(c, (236, 92, 52), (170, 40, 20))
        c.fill(segment(m - 9, 8.5, m - 2.5, 11.5, 2.0), DARK)
        c.fill(segment(m + 9, 8.5, m + 2.5, 11.5, 2.0), DARK)
        eyes(c)
        c.fill(ellipse(m, 22.5, 4, 4.5), DARK)
        c.fill(ellipse(m, 23.5, 2.5, 2.5), (150, 30, 30))
        return c
    face(c)
    if name == "smile":
        eyes(c)
        c.fill(ring(m, 16, 8.5, 2.2, 25, 155), DARK)
    elif name == "sad":
        eyes(c)
        c.fill(ring(m, 29, 8, 2.2, 220, 320), DARK)
    elif name == "wink":
        c.fill(ellipse(m - 5, 12.5, 1.8, 2.6), DARK)
        c.fill(ring(m + 5, 14.5, 2.6, 1.8, 200, 340), DARK)
        c.fill(ring(m, 16, 8.5, 2.2, 25, 155), DARK)
    elif name == "grin":
        eyes(c)
        c.fill(lambda x, y: y >= 18 and ellipse(m, 18, 9, 8)(x, y), DARK)
        c.fill(lambda x, y: 18.5 <= y <= 21 and ellipse(m, 18, 7.8, 7)(x, y), WHITE)
        c.fill(lambda x, y: y >= 22.5 and ellipse(m, 18, 7.5, 6.8)(x, y), PINK)
    elif name == "tongue":
        eyes(c)
        c.fill(segment(m - 7, 20, m + 7, 20, 2.2), DARK)
        c.fill(lambda x, y: y >= 20.5 and ellipse(m + 2, 21, 4, 5.5)(x, y), PINK)
        c.fill(segment(m + 2, 21.5, m + 2, 24.5, 0.9), (200, 70, 90))
    elif name == "cool":
        c.fill(segment(m - 12, 11.5, m + 12, 11.5, 1.8), DARK)
        c.fill(ellipse(m - 5.5, 13, 5, 3.6), (30, 30, 36))
        c.fill(ellipse(m + 5.5, 13, 5, 3.6), (30, 30, 36))
        c.fill(ellipse(m - 7, 12, 1.6, 1), WHITE, 0.6)
        c.fill(ellipse(m + 4, 12, 1.6, 1), WHITE, 0.6)
        c.fill(ring(m, 15.5, 8.5, 2.2, 30, 150), DARK)
    elif name == "confused":
        eyes(c)
        c.fill(lambda x, y: abs(y - (22 + 1.8 * math.sin((x - m) * 0.75))) <= 1.1 and abs(x - m) <= 7, DARK)
    elif name == "kiss":
        c.fill(ring(m - 5, 13.5, 2.4, 1.7, 200, 340), DARK)
        c.fill(ring(m + 5, 13.5, 2.4, 1.7, 200, 340), DARK)
        c.fill(heart(m + 1, 22, 4.2), RED)
        c.fill(circle(m - 9, 19.5, 2.4), PINK, 0.6)
        c.fill(circle(m + 9, 19.5, 2.4), PINK, 0.6)
    return c


def contacts():
    """An address book with a person on its cover, 30 x 30."""
    c = Canvas(30, 30)
    c.fill(lambda x, y: 4 <= x <= 26 and 2 <= y <= 28, (31, 72, 140))
    c.fill(lambda x, y: 5.2 <= x <= 25.8 and 3.2 <= y <= 26.8, (56, 120, 210))
    c.fill(lambda x, y: 25 <= x <= 27 and 4 <= y <= 28, (235, 235, 240))
    for ty in (6, 12, 18, 24):
        c.fill(lambda x, y, ty=ty: 2.5 <= x <= 7 and ty <= y <= ty + 2, (200, 205, 215))
    c.fill(circle(16, 11.5, 4), WHITE)
    c.fill(lambda x, y: y <= 23 and ellipse(16, 23, 7.5, 6.5)(x, y), WHITE)
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    out = os.path.join(root, "EMOTICON")
    os.makedirs(out, exist_ok=True)
    for name in ("smile", "sad", "wink", "grin", "tongue", "cool", "confused", "heart", "angry", "kiss"):
        with open(os.path.join(out, name.upper() + ".png"), "wb") as f:
            f.write(draw(name).png())
    pic = os.path.join(root, "PICTURE")
    os.makedirs(pic, exist_ok=True)
    with open(os.path.join(pic, "CONTACTS.png"), "wb") as f:
        f.write(contacts().png())


if __name__ == "__main__":
    main()
