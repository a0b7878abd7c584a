#!/usr/bin/env python3
"""Generates the check box sprite and the scroll bar's twelve bitmaps.

Deterministic, Python 3 standard library only. Writes 24-bit bottom-up BMPs:
  resources/BITMAP/CHECKBOX.bmp      13 x 156: clear, ticked, third state; each normal, hot,
                                     pressed, disabled (one column of 13 x 13 cells)
  resources/BITMAP/SCR*.bmp          track, thumb, grip, button frame and arrow glyphs of both
                                     orientations (cells side by side or stacked, as drawn)

Glyphs and grips sit on the key colour magenta (255, 0, 255): the scroll bar copies them with
that colour left out. Their soft edges are mixed into the colour of the frame or thumb they are
drawn on, so no magenta fringe shows. Vertical sprites are the horizontal ones transposed.

Usage: sprites.py [output root]   (default: the repository's resources/ folder)
"""

import os
import struct
import sys

KEY = (255, 0, 255)
SUPERSAMPLE = 4


# ---------------------------------------------------------------- canvas and BMP

class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[tuple(fill) for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        self.px[y][x] = tuple(c)

    def get(self, x, y):
        return self.px[y][x]

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.px[oy + y][ox + x] = other.px[y][x]

    def transposed(self):
        t = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                t.px[x][y] = self.px[y][x]
        return t


def to_byte(v):
    return max(0, min(255, int(round(v))))


def write_bmp(path, canvas):
    row_bytes = (canvas.w * 3 + 3) & ~3
    pad = b"\0" * (row_bytes - canvas.w * 3)
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b = (to_byte(v) for v in canvas.px[y][x])
            row += bytes((b, g, r))
        rows.append(bytes(row) + pad)
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(pixels), 2835, 2835,
                       0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(inside, x, y):
    """Share of pixel (x, y) for which inside(px, py) holds, by supersampling."""
    n = 0
    for j in range(SUPERSAMPLE):
        for i in range(SUPERSAMPLE):
            if inside(x + (i + 0.5) / SUPERSAMPLE, y + (j + 0.5) / SUPERSAMPLE):
                n += 1
    return n / (SUPERSAMPLE * SUPERSAMPLE)


def rounded_rect(x0, y0, x1, y1, r):
    """Point test of the rounded rectangle [x0, x1] x [y0, y1] with corner radius r."""
    def inside(px, py):
        if px < x0 or px > x1 or py < y0 or py > y1:
            return False
        cx = min(max(px, x0 + r), x1 - r)
        cy = min(max(py, y0 + r), y1 - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside


def paint(canvas, inside, colour_at, keyed=False, threshold=0.25):
    """Mixes colour_at(x, y) over the canvas by coverage; on a keyed canvas weak edges stay key."""
    for y in range(canvas.h):
        for x in range(canvas.w):
            c = coverage(inside, x, y)
            if c <= 0:
                continue
            if keyed and c < threshold:
                continue
            canvas.set(x, y, mix(canvas.get(x, y), colour_at(x, y), c))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


def triangle(a, b, c):
    def edge(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        e1, e2, e3 = edge(a, b, x, y), edge(b, c, x, y), edge(c, a, x, y)
        return (e1 >= 0 and e2 >= 0 and e3 >= 0) or (e1 <= 0 and e2 <= 0 and e3 <= 0)
    return inside


# ---------------------------------------------------------------- check box

# Outer border and inner ring of each state, as the control set shows them.
CHECK_BORDER = [(142, 143, 143), (85, 134, 163), (44, 98, 139), (173, 178, 181)]
CHECK_RING = [(244, 244, 244), (222, 249, 250), (194, 228, 246), (255, 255, 255)]
# The 9 x 9 inside: shaded from its top left to its bottom right.
CHECK_FILL = [((214, 216, 220), (250, 250, 250)), ((180, 224, 250), (240, 250, 255)),
              ((138, 198, 234), (222, 242, 253)), ((238, 238, 238), (247, 247, 247))]
MARK = [(36, 58, 102), (22, 62, 118), (16, 50, 96), (160, 164, 168)]
THIRD = [((72, 132, 196), (40, 92, 160)), ((80, 148, 214), (44, 104, 176)),
         ((58, 118, 180), (30, 80, 144)), ((190, 192, 196), (170, 172, 176))]


def check_cell(value, state):
    cell = Canvas(13, 13, CHECK_BORDER[state])
    for y in range(1, 12):
        for x in range(1, 12):
            cell.set(x, y, CHECK_RING[state])
    top, bottom = CHECK_FILL[state]
    for y in range(2, 11):
        for x in range(2, 11):
            cell.set(x, y, mix(top, bottom, ((x - 2) + (y - 2)) / 16.0))
    if value == 1 or (value == 0 and state == 2):
        # A tick of two strokes; the clear pressed cell already shows it.
        pts = [(3.4, 6.4), (5.4, 8.6), (9.6, 3.6)]

        def tick(px, py):
            return min(segment_distance(px, py, *pts[0], *pts[1]),
                       segment_distance(px, py, *pts[1], *pts[2])) <= 0.95
        paint(cell, tick, lambda x, y: MARK[state])
    elif value == 2:
        a, b = THIRD[state]
        paint(cell, rounded_rect(4, 4, 9, 9, 0.8), lambda x, y: mix(a, b, (y - 4) / 5.0))
    return cell


def checkbox_sheet():
    sheet = Canvas(13, 156)
    for value in range(3):
        for state in range(4):
            sheet.paste(check_cell(value, state), 0, 13 * (4 * value + state))
    return sheet


# ---------------------------------------------------------------- scroll bar (horizontal)

BAR = 17  # thickness across the bar


def track_colour(state, y):
    """Colour of the track at row y across a horizontal bar."""
    if state == 0:
        edge, mid = (226, 228, 232), (240, 241, 243)
    else:
        edge, mid = (196, 200, 206), (212, 215, 220)
    if y == 0 or y == BAR - 1:
        return edge
    t = abs(y - (BAR - 1) / 2.0) / ((BAR - 1) / 2.0)
    return mix(mid, edge, t * t * 0.8)


def track_cell(state):
    cell = Canvas(2, BAR)
    for y in range(BAR):
        for x in range(2):
            cell.set(x, y, track_colour(state, y))
    return cell


# Thumb: border and a fill shaded across the bar; normal, hot, pressed, disabled.
THUMB = [((150, 154, 160), (246, 246, 247), (218, 220, 224)),
         ((60, 127, 177), (232, 245, 252), (176, 220, 244)),
         ((34, 90, 134), (206, 234, 250), (122, 196, 236)),
         ((200, 202, 206), (244, 244, 245), (236, 237, 238))]


def thumb_fill(state, y):
    _, top, bottom = THUMB[state]
    return mix(top, bottom, max(0.0, min(1.0, (y - 1.0) / (BAR - 3.0))))


def button_body(canvas, x0, x1, border, fill_at, radius=2.5):
    """A rounded body with a one-pixel border between x0 and x1, one pixel in from the edges."""
    paint(canvas, rounded_rect(x0, 1, x1, BAR - 1, radius), lambda x, y: border)
    paint(canvas, rounded_rect(x0 + 1, 2, x1 - 1, BAR - 2, radius - 1), fill_at)


def thumb_cell(state):
    cell = Canvas(15, BAR)
    for y in range(BAR):
        for x in range(15):
            cell.set(x, y, track_colour(0, y))
    # The thumb fills the cell along the bar so its stretched edges join without a seam.
    button_body(cell, 0, 15, THUMB[state][0], lambda x, y: thumb_fill(state, y))
    return cell


GRIP = [((120, 124, 130), (255, 255, 255)), ((40, 96, 140), (246, 252, 255)),
        ((24, 66, 104), (220, 242, 252)), ((200, 202, 206), (250, 250, 250))]


def grip_cell(state):
    """Three raised lines, drawn on the key; the grip lands on rows 4-12 of a 17-row thumb."""
    cell = Canvas(10, 9, KEY)
    dark, light = GRIP[state]
    for x in (1, 4, 7):
        for y in range(1, 8):
            cell.set(x, y, dark)
            cell.set(x + 1, y, mix(light, thumb_fill(state, y + 4), 0.35))
    return cell


# Arrow buttons: normal, cursor over the bar, hot, pressed, disabled.
ARROW_FRAME = [None,
               ((186, 190, 196), (246, 246, 247), (226, 228, 232)),
               ((60, 127, 177), (232, 245, 252), (176, 220, 244)),
               ((34, 90, 134), (196, 230, 250), (116, 190, 232)),
               None]
ARROW_GLYPH = [(96, 100, 108), (70, 74, 82), (24, 70, 116), (16, 48, 84), (186, 188, 192)]


def arrow_frame_cell(state):
    cell = Canvas(18, BAR)
    for y in range(BAR):
        for x in range(18):
            cell.set(x, y, track_colour(0, y))
    spec = ARROW_FRAME[state]
    if spec:
        border, top, bottom = spec
        button_body(cell, 1, 17, border,
                    lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - 1.0) / (BAR - 3.0)))))
    return cell


def arrow_glyph_cell(state, pointing_left):
    """A small filled triangle on the key, its soft edge mixed into the frame it lands on."""
    frame = arrow_frame_cell(state)
    cell = Canvas(18, BAR, KEY)
    cy = BAR / 2.0
    if pointing_left:
        shape = triangle((6.5, cy), (10.5, cy - 4.0), (10.5, cy + 4.0))
    else:
        shape = triangle((11.5, cy), (7.5, cy - 4.0), (7.5, cy + 4.0))
    colour = ARROW_GLYPH[state]
    for y in range(cell.h):
        for x in range(cell.w):
            c = coverage(shape, x, y)
            if c >= 0.3:
                cell.set(x, y, mix(frame.get(x, y), colour, min(1.0, c * 1.15)))
    return cell


def side_by_side(cells):
    sheet = Canvas(sum(c.w for c in cells), cells[0].h)
    x = 0
    for c in cells:
        sheet.paste(c, x, 0)
        x += c.w
    return sheet


def stacked(cells):
    sheet = Canvas(cells[0].w, sum(c.h for c in cells))
    y = 0
    for c in cells:
        sheet.paste(c, 0, y)
        y += c.h
    return sheet


def scroll_sheets():
    tracks = [track_cell(s) for s in range(2)]
    thumbs = [thumb_cell(s) for s in range(4)]
    grips = [grip_cell(s) for s in range(4)]
    frames = [arrow_frame_cell(s) for s in range(5)]
    lefts = [arrow_glyph_cell(s, True) for s in range(5)]
    rights = [arrow_glyph_cell(s, False) for s in range(5)]
    t = [[c.transposed() for c in cells] for cells in (tracks, thumbs, grips, frames, lefts, rights)]
    return {
        "SCRBACKH": side_by_side(tracks),
        "SCRTHUMBH": stacked(thumbs),
        "SCRGRIPH": stacked(grips),
        "SCRARROWH": side_by_side(frames),
        "SCRARROWHL": side_by_side(lefts),
        "SCRARROWHR": side_by_side(rights),
        "SCRBACKV": stacked(t[0]),
        "SCRTHUMBV": side_by_side(t[1]),
        "SCRGRIPV": stacked(t[2]),
        "SCRARROWV": stacked(t[3]),
        "SCRARROWVT": stacked(t[4]),
        "SCRARROWVB": stacked(t[5]),
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    out = os.path.join(root, "BITMAP")
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "CHECKBOX.bmp"), checkbox_sheet())
    for name, sheet in scroll_sheets().items():
        write_bmp(os.path.join(out, name + ".bmp"), sheet)


if __name__ == "__main__":
    main()
