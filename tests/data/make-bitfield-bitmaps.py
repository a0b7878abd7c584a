#!/usr/bin/env python3
"""Writes the bit-field bitmaps of the bitmap reader's tests, byte by byte, and beside each one
the picture it holds as a PAM file (straight RGBA, alpha 255 where the file has no alpha mask).

Every channel value is random over its mask's whole range, its ends included, and each channel
becomes 0..255 as value x 255 / the mask's largest value, rounded. Bits outside every mask are
random too, as a reader must ignore them."""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# name: bits, header size, compression (3 bit fields, 6 with alpha), masks (R, G, B, A),
# width, height (negative: rows stored top to bottom)
FILES = {
    'bitfields-11-11-10.bmp': (32, 40, 3, (0xFFE00000, 0x001FFC00, 0x000003FF, 0), 13, 6),
    'bitfields-565.bmp': (16, 40, 3, (0xF800, 0x07E0, 0x001F, 0), 13, -5),
    'bitfields-555.bmp': (16, 40, 3, (0x7C00, 0x03E0, 0x001F, 0), 11, 5),
    'bitfields-4444.bmp': (16, 124, 3, (0x0F00, 0x00F0, 0x000F, 0xF000), 7, 3),
    'bitfields-argb32.bmp': (32, 124, 3, (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), 9, 4),
    'bitfields-2-10-10-10.bmp': (32, 108, 3, (0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000), 9, -4),
    'bitfields-1555.bmp': (16, 40, 6, (0x7C00, 0x03E0, 0x001F, 0x8000), 5, 3),
}


def shift_and_top(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, mask >> shift


def scaled(value, top):
    return (value * 255 + top // 2) // top


def make(name, bits, header, compression, masks, width, height, rng):
    rows = abs(height)
    stride = (bits * width + 31) // 32 * 4
    used = 0
    for m in masks:
        used |= m
    unused = ((1 << bits) - 1) & ~used
    # Mask and colour values of every pixel, top row first.
    picture, stored = [], []
    for y in range(rows):
        row_pixels, row_bytes = [], bytearray()
        for x in range(width):
            word = rng.getrandbits(bits) & unused
            channels = []
            for m in masks:
                if not m:
                    channels.append(255)
                    continue
                shift, top = shift_and_top(m)
                # The ends of the range on the first pixels, random after.
                v = (0, top, top // 2)[x] if x < 3 else rng.randint(0, top)
                word |= v << shift
                channels.append(scaled(v, top))
            row_pixels.append(bytes(channels))
            row_bytes += word.to_bytes(bits // 8, 'little')
        row_bytes += bytes(stride - len(row_bytes))
        picture.append(b''.join(row_pixels))
        stored.append(bytes(row_bytes))
    if height > 0:
        stored.reverse()  # bottom row first
    masks_after = 12 if header == 40 and compression == 3 else 16 if header == 40 else 0
    offset = 14 + header + masks_after
    pixels = b''.join(stored)
    info = struct.pack('<IiiHHIIiiII', header, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, 0, 0)
    if header == 40:
        info += struct.pack('<III', *masks[:3]) + (struct.pack('<I', masks[3])
                                                   if compression == 6 else b'')
    else:
        extra = struct.pack('<IIII', *masks) + b'BGRs' + bytes(36 + 12)
        if header == 124:
            extra += struct.pack('<IIII', 4, 0, 0, 0)
        info += extra
    assert len(info) == header + masks_after
    data = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + pixels
    with open(os.path.join(HERE, 'bmp', name), 'wb') as f:
        f.write(data)
    pam = (b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' %
           (width, rows))
    with open(os.path.join(HERE, 'bmp', name[:-4] + '.pam'), 'wb') as f:
        f.write(pam + b''.join(picture))


def main():
    rng = random.Random(32)
    for name, spec in FILES.items():
        make(name, *spec, rng)


if __name__ == '__main__':
    main()
