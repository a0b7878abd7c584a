#!/usr/bin/env bash
# Remakes the GIF, icon and bitmap files of the readers' tests with ImageMagick 6 (Debian 12).
# The files are kept in the repository, so the tests do not depend on ImageMagick's version.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p bmp gif ico
src() { convert rose: -resize "$1"! "${@:2}"; }

# Bitmaps: 1, 4 and 8 bits with palettes, RLE8, 16 bits (5-5-5), 24 and 32 bits.
convert -size 19x7 pattern:checkerboard -threshold 50% -type bilevel BMP3:bmp/pal1.bmp
src 23x11 -colors 16 -type palette -compress none BMP3:bmp/pal4.bmp
src 23x11 -colors 200 -type palette -compress none BMP3:bmp/pal8.bmp
src 23x11 -colors 200 -type palette -compress RLE BMP3:bmp/rle8.bmp
src 23x11 -define bmp:subtype=RGB555 BMP:bmp/rgb16.bmp
src 23x11 -type truecolor BMP3:bmp/rgb24.bmp
src 23x11 -alpha set -channel A -fx "(i+j)/(w+h)" +channel -define bmp3:alpha=true BMP3:bmp/argb32.bmp
convert bmp/argb32.bmp bmp/argb32.pam
convert bmp/rgb16.bmp -alpha set bmp/rgb16.pam

# The run-length bitmap with broken codes: its first run overruns the row (40 pixels of 23), the
# second row ends after one run, the third jumps 5 right and 1 up, and the picture ends after five
# rows, so that many pixels are never set.
python3 - <<'EOF'
import struct
d = open('bmp/rle8.bmp', 'rb').read()
off = struct.unpack('<I', d[10:14])[0]
codes, rows, cur, i = d[off:], [], b'', 0
while True:
    c, k = codes[i], codes[i + 1]
    if c == 0 and k == 0:
        rows.append(cur); cur = b''; i += 2
    elif c == 0 and k == 1:
        break
    elif c == 0 and k == 2:
        cur += codes[i:i + 4]; i += 4
    elif c == 0:
        n = (k + 1) & ~1; cur += codes[i:i + 2 + n]; i += 2 + n
    else:
        cur += codes[i:i + 2]; i += 2
out = (bytes([40]) + rows[0][1:] + b'\0\0' + rows[1][:2] + b'\0\0' + rows[2][:2] +
       bytes([0, 2, 5, 1]) + rows[3] + b'\0\0' + rows[4] + b'\0\0\0\1')
bmp = bytearray(d[:off] + out)
struct.pack_into('<I', bmp, 2, len(bmp))
struct.pack_into('<I', bmp, 34, len(out))
open('bmp/rle8-broken.bmp', 'wb').write(bmp)
EOF

# GIFs: 87a and 89a, interlaced, a transparent index, a first image smaller than the screen, and
# several frames.
src 24x16 -colors 64 GIF87:gif/opaque87.gif
src 24x16 -colors 256 gif/opaque89.gif
src 24x16 -colors 64 -interlace GIF gif/interlaced.gif
src 24x16 -colors 32 -fuzz 20% -transparent "#e0e0e0" gif/transparent.gif
src 10x6 -colors 16 -repage 40x30+5+7 gif/offset.gif
convert \( rose: -resize 24x16! -colors 32 \) \( -size 24x16 xc:blue \) -loop 0 gif/frames.gif

# Icons and a cursor: several sizes, 256 x 256 as a PNG entry.
convert \( rose: -resize 16x16! \) \( rose: -resize 32x32! -colors 16 \) \
  \( rose: -resize 48x48! -alpha set -channel A -fx "i/w" +channel \) \
  \( rose: -resize 256x256! \) ico/multi.ico
src 32x32 -alpha set -channel A -fx "j/h" +channel CUR:ico/pointer.cur
# A monochrome icon: 1 bit, palette white and black, the black pixels transparent.
src 32x32 -threshold 50% -transparent black -type PaletteAlpha ico/mono.ico
# ImageMagick labels it an icon: make it a cursor (type 2) with its hot spot at 5, 9.
printf '\x02\x00' | dd of=ico/pointer.cur bs=1 seek=2 conv=notrunc status=none
printf '\x05\x00\x09\x00' | dd of=ico/pointer.cur bs=1 seek=10 conv=notrunc status=none

# ImageMagick's straight-alpha decoding of the 32-bit entries (Qt's icon reader premultiplies with
# its own rounding, so it cannot be the reference for them).
convert 'ico/multi.ico[0]' ico/multi-16.pam
convert 'ico/multi.ico[2]' ico/multi-48.pam
convert ico/pointer.cur ico/pointer.pam

# The offset GIF with its colour table copied in front of its image as the image's own table, the
# global one kept: the screen around the image then takes the global table's background entry.
python3 - <<'EOF2'
d = open('gif/offset.gif', 'rb').read()
packed = d[10]
table = d[13:13 + 3 * (2 << (packed & 7))]
at = 13 + len(table)
while d[at] == 0x21:  # extensions before the image
    at += 2
    while d[at]:
        at += 1 + d[at]
    at += 1
image = bytearray(d[at:at + 10])
image[9] |= 0x80 | (packed & 7)
open('gif/offset-own-table.gif', 'wb').write(d[:at] + image + table + d[at + 10:])
EOF2

# GIFs the platform's decoding once got wrong. Interlaced pictures 3 and 4 rows high, each row its
# own colour (red, lime, blue, yellow), so that a fault in the row order shows: written by the
# Python step below (ImageMagick 6 writes such small interlaced pictures with rows lost), then
# decoded by ImageMagick into the PAM references. Small two-colour pictures, red with the top left
# pixel blue. A 54-byte GIF87a of one black pixel (LZW code size 8 over a 4-entry table, a comment
# after the image), written from its bytes.
python3 - <<'EOF3'
def interlaced(height):
    rows = [[i] * 8 for i in range(height)]
    order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    # Literal codes only, the table cleared every two codes so that every code is 3 bits.
    codes = []
    for y in order:
        for i in range(0, 8, 2):
            codes += [4] + rows[y][i:i + 2]
    codes.append(5)
    data, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 3
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc)
    table = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0])
    head = b'GIF89a' + bytes([8, 0, height, 0, 0x81, 0, 0]) + table
    image = bytes([0x2C, 0, 0, 0, 0, 8, 0, height, 0, 0x40, 2, len(data)]) + data + b'\0'
    open('gif/interlaced-8x%d.gif' % height, 'wb').write(head + image + b';')
for height in (3, 4):
    interlaced(height)
EOF3
for h in 3 4; do
  convert gif/interlaced-8x$h.gif -alpha on gif/interlaced-8x$h.pam
done
for size in 1x1 2x2 3x3 4x4 5x5 8x8 16x16 7x3; do
  convert -size $size xc:red -fill blue -draw 'point 0,0' gif/two-colour-$size.gif
done
printf '%s' 474946383761010001008100000000000000000000000000002c0000000001000100000804000104040021fe07636f6d6d656e74003b |
  xxd -r -p >gif/tiny87-comment.gif
