#!/usr/bin/env python3
"""Generates the frame window's skins, the program icon and the caption buttons' cursor.

Deterministic, Python 3 standard library only. Writes:
  resources/PNG/BG<RRGGBB>.png   eight skins, 319 x 522 RGBA
  resources/ICON/APP.ico         program icon (16, 24, 32, 48 px, 32-bit)
  resources/CURSOR/HAND.cur      caption buttons' cursor (32 x 32, 32-bit)

The frame composes itself from pieces of a skin: corners are copied, edges and the centre are
stretched from one-pixel strips, and the caption buttons and the icon are copied from cells.
So the skin is drawn as a small "reference frame" whose corners hold every rounded or shadowed
detail, while everything between them stays uniform along the stretch direction.

Usage: skins.py [output root]   (default: the repository's resources/ folder)
"""

import math
import os
import struct
import sys
import zlib

SKIN_W, SKIN_H = 319, 522
# The reference frame the skin depicts: its layer is 319 wide and 356 high.
REF_W, REF_H = 319, 356

SKINS = ["BGCCCCCC", "BG00CC66", "BG318BB9", "BG333333", "BG99FF99", "BG9CFFFF", "BGCCCC99",
         "BGFFFFCC"]

# Where the visible body sits inside the layer; the rest is the soft drop shadow.
BODY_LEFT, BODY_TOP, BODY_RIGHT_GAP, BODY_BOTTOM_GAP = 4, 2, 8, 8
BODY_RADIUS = 8.0
SHADOW_DX, SHADOW_DY, SHADOW_BLUR, SHADOW_ALPHA = 1.0, 2.0, 6.5, 0.42
CAPTION_ROWS = 41  # rows 0..40 are the caption; the centre starts at row 41

# Caption-button cells (x, y, width, height) in the skin: (kind, state) -> place.
CELL_H = 18
CELLS = {
    ("min", "pressed"): (265, 361, 26),
    ("min", "hover"): (291, 362, 26),
    ("max", "pressed"): (265, 381, 26),
    ("restore", "hover"): (291, 382, 26),
    ("restore", "pressed"): (265, 402, 26),
    ("max", "hover"): (291, 402, 26),
    ("restore", "normal"): (277, 422, 26),
    ("close", "pressed"): (270, 441, 43),
    ("close", "hover"): (270, 462, 43),
}
ICON_CELL = (170, 12, 22, 21)  # drawn by the frame at (15, 12)


# ---------------------------------------------------------------- colour helpers

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


WHITE, BLACK = (1.0, 1.0, 1.0), (0.0, 0.0, 0.0)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def over(dst, rgb, a):
    """Source-over of a straight colour with alpha a onto a premultiplied pixel."""
    r, g, b, da = dst
    k = 1.0 - a
    return (rgb[0] * a + r * k, rgb[1] * a + g * k, rgb[2] * a + b * k, a + da * k)


def rrect_sdf(px, py, x0, y0, x1, y1, rad):
    """Signed distance from a point to a rounded rectangle [x0,x1] x [y0,y1] (negative inside)."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - rad, (y1 - y0) / 2.0 - rad
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - rad


def capsule_sdf(px, py, ax, ay, bx, by, rad):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    t = clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy)) if (vx or vy) else 0.0
    return math.hypot(wx - vx * t, wy - vy * t) - rad


def coverage(d):
    return clamp01(0.5 - d)


class Canvas:
    """Premultiplied RGBA floats, row 0 at the top."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]

    def blend(self, x, y, rgb, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0.0:
            self.px[y][x] = over(self.px[y][x], rgb, clamp01(a))

    def copy_from(self, src, sx, sy, w, h, dx, dy):
        for j in range(h):
            for i in range(w):
                self.px[dy + j][dx + i] = src.px[sy + j][sx + i]

    def fill_shape(self, x0, y0, x1, y1, rgb, alpha_at, ss=4):
        """Blends rgb over [x0,x1) x [y0,y1) with the alpha alpha_at(fx, fy), supersampled."""
        step = 1.0 / ss
        for y in range(y0, y1):
            for x in range(x0, x1):
                acc = 0.0
                for j in range(ss):
                    for i in range(ss):
                        acc += alpha_at(x + (i + 0.5) * step, y + (j + 0.5) * step)
                self.blend(x, y, rgb, acc / (ss * ss))

    def rgba_bytes(self):
        """Straight RGBA rows for PNG, each pixel rounded to 8 bits."""
        rows = []
        for row in self.px:
            out = bytearray()
            for r, g, b, a in row:
                if a <= 0.0:
                    out += b"\0\0\0\0"
                    continue
                out += bytes((to8(r / a), to8(g / a), to8(b / a), to8(a)))
            rows.append(bytes(out))
        return rows


def to8(v):
    return int(math.floor(clamp01(v) * 255.0 + 0.5))


# ---------------------------------------------------------------- skin palette

class Palette:
    def __init__(self, hexrgb):
        c = tuple(int(hexrgb[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
        self.base = c
        lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]
        self.dark = lum < 0.45
        self.caption_top = mix(c, WHITE, 0.42 if not self.dark else 0.22)
        self.caption_bottom = mix(c, WHITE, 0.06)
        self.separator = mix(c, BLACK, 0.16)
        self.outline = mix(c, BLACK, 0.55)
        self.highlight_caption = mix(self.caption_top, WHITE, 0.55)
        self.highlight_body = mix(c, WHITE, 0.2)
        self.glyph = (0.95, 0.95, 0.95) if self.dark else (0.15, 0.15, 0.17)
        self.close_hover = (0.87, 0.22, 0.24)
        self.close_pressed = (0.64, 0.12, 0.15)

    def interior(self, y):
        if y < CAPTION_ROWS - 1:
            t = clamp01((y - (BODY_TOP + 1)) / float(CAPTION_ROWS - 2 - (BODY_TOP + 1)))
            # Ease so the light part stays near the top edge like a glass caption.
            return mix(self.caption_top, self.caption_bottom, 1.0 - (1.0 - t) ** 1.6)
        if y == CAPTION_ROWS - 1:
            return self.separator
        return self.base


# ---------------------------------------------------------------- the frame itself

def render_frame(pal, lw, lh):
    """The composed look of a frame whose layer is lw x lh, without glyphs or icon."""
    cv = Canvas(lw, lh)
    bx0, by0 = float(BODY_LEFT), float(BODY_TOP)
    bx1, by1 = float(lw - BODY_RIGHT_GAP), float(lh - BODY_BOTTOM_GAP)
    sx0, sy0, sx1, sy1 = bx0 + SHADOW_DX, by0 + SHADOW_DY, bx1 + SHADOW_DX, by1 + SHADOW_DY
    for y in range(lh):
        row = cv.px[y]
        inner = pal.interior(y)
        hl = pal.highlight_caption if y < CAPTION_ROWS - 1 else pal.highlight_body
        for x in range(lw):
            fx, fy = x + 0.5, y + 0.5
            # Soft drop shadow: a falloff outside a rounded rectangle shifted down and right.
            ds = rrect_sdf(fx, fy, sx0 + 2, sy0 + 2, sx1 - 2, sy1 - 2, BODY_RADIUS)
            t = clamp01(1.0 - ds / SHADOW_BLUR)
            sa = SHADOW_ALPHA * t * t * (3.0 - 2.0 * t) if ds > 0 else SHADOW_ALPHA
            p = (0.0, 0.0, 0.0, 0.0)
            p = over(p, BLACK, sa)
            d = rrect_sdf(fx, fy, bx0, by0, bx1, by1, BODY_RADIUS)
            c0, c1, c2 = coverage(d), coverage(d + 1.0), coverage(d + 2.0)
            if c0 > 0.0:
                # Outline ring, then a one-pixel highlight ring, then the interior.
                w_out, w_hl, w_in = c0 - c1, c1 - c2, c2
                rgb = tuple((pal.outline[i] * w_out + hl[i] * w_hl + inner[i] * w_in) / c0
                            for i in range(3))
                p = over(p, rgb, c0)
            row[x] = p
    return cv


# ---------------------------------------------------------------- caption buttons

def draw_button(cv, ox, oy, kind, state, pal):
    """Draws one caption-button cell (26 x 18, close 43 x 18) with its top-left at (ox, oy)."""
    w = 43 if kind == "close" else 26
    glyph = pal.glyph
    if state != "normal":
        if kind == "close":
            plate, pa = (pal.close_hover if state == "hover" else pal.close_pressed), 1.0
            glyph = WHITE
        else:
            plate, pa = pal.glyph, (0.15 if state == "hover" else 0.28)
        x0, x1 = ox + 1.0, ox + w - 1.0
        y0, y1 = oy + 0.0, oy + float(CELL_H)
        cv.fill_shape(ox, oy, ox + w, oy + CELL_H, plate,
                      lambda fx, fy: pa * (1.0 if rrect_sdf(fx, fy, x0, y0, x1, y1, 3.0) <= 0 else 0.0))

    def solid(rects):
        def alpha(fx, fy):
            for (ax, ay, bx, by) in rects:
                if ax <= fx < bx and ay <= fy < by:
                    return 1.0
            return 0.0
        return alpha

    gx = ox + (w - 10) // 2  # glyphs are 10 px wide, centred
    gy = oy + 4
    if kind == "min":
        cv.fill_shape(gx, gy, gx + 10, gy + 10, glyph, solid([(gx, gy + 5, gx + 10, gy + 6)]), ss=2)
    elif kind == "max":
        r = [(gx, gy, gx + 10, gy + 1), (gx, gy + 9, gx + 10, gy + 10),
             (gx, gy, gx + 1, gy + 10), (gx + 9, gy, gx + 10, gy + 10)]
        cv.fill_shape(gx, gy, gx + 10, gy + 10, glyph, solid(r), ss=2)
    elif kind == "restore":
        fx0, fy0 = gx, gy + 2  # front square, 8 x 8
        r = [(fx0, fy0, fx0 + 8, fy0 + 1), (fx0, fy0 + 7, fx0 + 8, fy0 + 8),
             (fx0, fy0, fx0 + 1, fy0 + 8), (fx0 + 7, fy0, fx0 + 8, fy0 + 8),
             # the back square shows only above and to the right of the front one
             (gx + 2, gy, gx + 10, gy + 1), (gx + 9, gy, gx + 10, gy + 8),
             (gx + 2, gy, gx + 3, gy + 2), (gx + 8, gy + 7, gx + 10, gy + 8)]
        cv.fill_shape(gx, gy, gx + 10, gy + 10, glyph, solid(r), ss=2)
    else:
        a0, a1 = gx + 0.5, gx + 9.5
        b0, b1 = gy + 0.5, gy + 9.5

        def cross(fx, fy):
            d = min(capsule_sdf(fx, fy, a0, b0, a1, b1, 0.62),
                    capsule_sdf(fx, fy, a1, b0, a0, b1, 0.62))
            return 1.0 if d <= 0 else 0.0
        cv.fill_shape(gx - 1, gy - 1, gx + 11, gy + 11, glyph, cross, ss=5)


def caption_button_x(lw):
    """Left edges of the minimise, maximise and close cells in a layer lw wide."""
    client_w = lw - 6
    return client_w - 109, client_w - 83, client_w - 57


# ---------------------------------------------------------------- the program icon

def draw_bubble(cv, ox, oy, size, ss=4):
    """The program's mark: a speech bubble with three dots, in a size x size box."""
    s = size / 22.0
    top, bottom = (0.33, 0.62, 0.98), (0.13, 0.38, 0.82)
    edge = (0.07, 0.22, 0.55)
    bx0, by0, bx1, by1 = ox + 1.0 * s, oy + 2.0 * s, ox + 21.0 * s, oy + 16.0 * s
    rad = 4.5 * s

    def shape_sdf(fx, fy):
        body = rrect_sdf(fx, fy, bx0, by0, bx1, by1, rad)
        # tail: a thick stroke from the lower left of the bubble downwards
        tail = capsule_sdf(fx, fy, ox + 6.0 * s, oy + 14.0 * s, ox + 4.2 * s, oy + 19.4 * s,
                           1.3 * s)
        return min(body, tail)

    h = max(1, int(math.ceil(size)))
    step = 1.0 / ss
    for y in range(oy, oy + h):
        for x in range(ox, ox + h):
            acc_a, acc = 0.0, [0.0, 0.0, 0.0]
            for j in range(ss):
                for i in range(ss):
                    fx, fy = x + (i + 0.5) * step, y + (j + 0.5) * step
                    d = shape_sdf(fx, fy)
                    if d > 0:
                        continue
                    t = clamp01((fy - by0) / (by1 - by0 + 3.0 * s))
                    col = mix(top, bottom, t)
                    if d > -0.9 * max(1.0, s * 0.8):
                        col = edge
                    for cx, cy in ((6.5, 9.0), (11.0, 9.0), (15.5, 9.0)):
                        if math.hypot(fx - (ox + cx * s), fy - (oy + cy * s)) <= 1.7 * s:
                            col = WHITE
                    acc_a += 1.0
                    for k in range(3):
                        acc[k] += col[k]
            if acc_a > 0.0:
                n = float(ss * ss)
                cv.blend(x, y, tuple(acc[k] / acc_a for k in range(3)), acc_a / n)


# ---------------------------------------------------------------- skin assembly

def build_skin(hexrgb):
    pal = Palette(hexrgb)
    clean = render_frame(pal, REF_W, REF_H)
    skin = Canvas(SKIN_W, SKIN_H)
    # Rows of the reference frame, all but the bottom-right corner, which the frame reads one
    # row lower (from 336): that block is shifted down by one.
    for y in range(REF_H):
        for x in range(SKIN_W):
            if y >= REF_H - 21 and x >= REF_W - 21:
                continue
            skin.px[y][x] = clean.px[y][x]
    for y in range(REF_H - 22, REF_H):
        for x in range(REF_W - 21, REF_W):
            skin.px[y + 1][x] = clean.px[y][x]

    # Normal look of the three caption buttons where the top-right part holds them.
    mx, sx_, cx = caption_button_x(REF_W)
    draw_button(skin, mx, 9, "min", "normal", pal)
    draw_button(skin, sx_, 9, "max", "normal", pal)
    draw_button(skin, cx, 9, "close", "normal", pal)

    # The other looks, each on the caption ground of the place where it will be shown.
    for (kind, state), (x, y, w) in CELLS.items():
        frame_x = {"min": mx, "max": sx_, "restore": sx_, "close": cx}[kind]
        skin.copy_from(clean, frame_x, 9, w, CELL_H, x, y)
        draw_button(skin, x, y, kind, state, pal)

    # The program icon on the caption ground of the place it is shown at (15, 12).
    ix, iy, iw, ih = ICON_CELL
    skin.copy_from(clean, 15, 12, iw, ih, ix, iy)
    draw_bubble(skin, ix, iy, 22)
    return skin


# ---------------------------------------------------------------- file writers

def png_bytes(width, height, rows):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def dib_entry(cv):
    """An icon/cursor image: BITMAPINFOHEADER (double height), BGRA rows bottom-up, AND mask."""
    w, h = cv.w, cv.h
    rows = cv.rgba_bytes()
    xor = bytearray()
    for row in reversed(rows):
        for i in range(w):
            r, g, b, a = row[4 * i:4 * i + 4]
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for i in range(w):
            if row[4 * i + 3] == 0:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def icon_file(images, kind=1, hotspots=None):
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for n, cv in enumerate(images):
        blob = dib_entry(cv)
        if kind == 1:
            f1, f2 = 1, 32  # planes, bit count
        else:
            f1, f2 = hotspots[n]
        out += struct.pack("<BBBBHHII", cv.w % 256, cv.h % 256, 0, 0, f1, f2, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def build_icon(size):
    cv = Canvas(size, size)
    draw_bubble(cv, 0, 0, float(size), ss=6)
    return cv


def build_cursor():
    """A pointing hand, white with a dark outline; hot spot at the tip of the finger."""
    cv = Canvas(32, 32)

    def hand_sdf(fx, fy):
        parts = [
            capsule_sdf(fx, fy, 11.0, 3.6, 11.0, 15.0, 2.3),   # index finger
            capsule_sdf(fx, fy, 15.1, 12.2, 15.1, 16.0, 2.2),  # middle finger
            capsule_sdf(fx, fy, 19.0, 13.2, 19.0, 17.0, 2.1),  # ring finger
            capsule_sdf(fx, fy, 22.6, 14.6, 22.6, 18.0, 2.0),  # little finger
            capsule_sdf(fx, fy, 5.2, 15.4, 9.4, 21.0, 2.1),    # thumb
            rrect_sdf(fx, fy, 8.7, 15.0, 24.6, 25.5, 4.0),     # palm
            rrect_sdf(fx, fy, 10.5, 22.0, 22.5, 29.5, 1.5),    # wrist
        ]
        return min(parts)

    def crease(fx, fy):
        return min(capsule_sdf(fx, fy, 13.05, 14.2, 13.05, 17.5, 0.45),
                   capsule_sdf(fx, fy, 17.05, 15.0, 17.05, 18.3, 0.45),
                   capsule_sdf(fx, fy, 20.85, 16.4, 20.85, 19.0, 0.45))

    ss = 6
    step = 1.0 / ss
    dark, light = (0.08, 0.08, 0.1), WHITE
    for y in range(32):
        for x in range(32):
            acc_a, acc = 0.0, [0.0, 0.0, 0.0]
            for j in range(ss):
                for i in range(ss):
                    fx, fy = x + (i + 0.5) * step, y + (j + 0.5) * step
                    d = hand_sdf(fx, fy)
                    if d > 0.6:
                        continue
                    col = dark if (d > -0.6 or crease(fx, fy) <= 0) else light
                    acc_a += 1.0
                    for k in range(3):
                        acc[k] += col[k]
            if acc_a > 0.0:
                cv.blend(x, y, tuple(acc[k] / acc_a for k in range(3)), acc_a / (ss * ss))
    return cv


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    root = os.path.normpath(root)
    for name in SKINS:
        skin = build_skin(name[2:])
        write(os.path.join(root, "PNG", name + ".png"),
              png_bytes(SKIN_W, SKIN_H, skin.rgba_bytes()))
    write(os.path.join(root, "ICON", "APP.ico"), icon_file([build_icon(s) for s in (16, 24, 32, 48)]))
    write(os.path.join(root, "CURSOR", "HAND.cur"), icon_file([build_cursor()], kind=2,
                                                              hotspots=[(11, 1)]))


if __name__ == "__main__":
    main()
