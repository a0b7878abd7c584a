#!/usr/bin/env python3
"""Writes the metafile test pictures, record by record: each is 48 x 24 pixels at 96 per inch and
fills the pixel rectangle 12..35 x 6..17 with one colour and nothing else, through a window that
the picture's frame maps onto its pixels."""
import os
import struct

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "metafile"))


def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack(f"<{len(words)}h", *words)


def wmf(origin, extent, rect, colour, mapmode=True):
    """Plain metafile data: window origin and extent, a solid brush, the null pen, a rectangle."""
    (ox, oy), (ex, ey), (l, t, r, b) = origin, extent, rect
    records = [wmf_record(0x0103, 8)] if mapmode else []  # MM_ANISOTROPIC
    records += [
        wmf_record(0x020B, oy, ox),  # SetWindowOrg(y, x)
        wmf_record(0x020C, ey, ex),  # SetWindowExt(y, x)
        struct.pack("<IHHIH", 7, 0x02FC, 0, colour, 0),  # CreateBrushIndirect: solid
        wmf_record(0x012D, 0),  # SelectObject(0)
        struct.pack("<IHHhhI", 8, 0x02FA, 5, 0, 0, 0),  # CreatePenIndirect: PS_NULL
        wmf_record(0x012D, 1),
        wmf_record(0x041B, b, r, t, l),  # Rectangle(bottom, right, top, left)
        wmf_record(0x01F0, 0),  # DeleteObject(0)
        wmf_record(0x0000),  # end
    ]
    body = b"".join(records)
    largest = max(len(r) // 2 for r in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 2, largest, 0)
    return header + body


def placeable(data, box, per_inch):
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *box, per_inch, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from("<H", head, 2 * i)[0]
    return head + struct.pack("<H", checksum) + data


def emr(kind, *fields):
    payload = struct.pack(f"<{len(fields)}i", *fields)
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def emf(colour):
    records = [
        emr(17, 8),  # SetMapMode(MM_ANISOTROPIC)
        emr(9, 480, 240),  # SetWindowExtEx
        emr(11, 48, 24),  # SetViewportExtEx
        emr(39, 1, 0, colour, 0),  # CreateBrushIndirect(1): solid
        emr(37, 1),  # SelectObject(1)
        emr(37, -0x80000000 + 8),  # SelectObject(NULL_PEN)
        emr(43, 120, 60, 360, 180),  # Rectangle
        emr(40, 1),  # DeleteObject(1)
        emr(14, 0, 16, 20),  # end
    ]
    body = b"".join(records)
    size = 88 + len(body)
    header = (
        struct.pack("<II", 1, 88)
        + struct.pack("<4i", 12, 6, 35, 17)  # bounds, pixels, inclusive
        + struct.pack("<4i", 0, 0, 1270, 635)  # frame, 0.01 mm
        + struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, size, len(records) + 1, 2, 0, 0, 0, 0)
        + struct.pack("<4i", 4800, 4800, 1270, 1270)  # reference device: 96 per inch
    )
    return header + body


RED, BLUE, GREEN = 0x0000FF, 0xFF0000, 0x00FF00  # COLORREF: red in the low byte
files = {
    "placeable.wmf": placeable(wmf((0, 0), (480, 240), (120, 60, 360, 180), RED), (0, 0, 480, 240), 960),
    "plain.wmf": wmf((100, 100), (48, 24), (112, 106, 136, 118), BLUE, mapmode=False),
    "picture.emf": emf(GREEN),
}
for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
