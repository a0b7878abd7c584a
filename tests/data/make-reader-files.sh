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
