"""Writes the page's PNG icons (icon-192.png, icon-512.png) from the same
shapes as icon.svg, with nothing but the standard library:
    python3 web/icons.py web/
The PNGs are committed; run this again when icon.svg changes."""
import struct
import sys
import zlib

# icon.svg on its 64 x 64 grid: a rounded square, then the blocks.
BACKGROUND = (0x1D, 0x4E, 0x3A)
RADIUS = 10
BLOCKS = [(8, 14, 48, 10, (0xFF, 0xD8, 0x4A)), (8, 27, 30, 10, (0xFF, 0xD8, 0x4A)),
          (8, 40, 14, 10, (0xFF, 0xD8, 0x4A)), (24, 40, 4, 10, (0xF2, 0xA3, 0x1B))]


def pixel(x, y):
    """The colour at a point of the 64 grid, None outside the square."""
    cx = min(max(x, RADIUS), 64 - RADIUS)
    cy = min(max(y, RADIUS), 64 - RADIUS)
    if (x - cx) ** 2 + (y - cy) ** 2 > RADIUS ** 2:
        return None
    for bx, by, bw, bh, colour in BLOCKS:
        if bx <= x < bx + bw and by <= y < by + bh:
            return colour
    return BACKGROUND


def png(size):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            c = pixel((i + 0.5) * 64 / size, (j + 0.5) * 64 / size)
            row += bytes(c + (255,)) if c else bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


folder = sys.argv[1] if len(sys.argv) > 1 else "."
for size in (192, 512):
    with open("%s/icon-%d.png" % (folder, size), "wb") as f:
        f.write(png(size))
