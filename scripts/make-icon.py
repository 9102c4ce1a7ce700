#!/usr/bin/env python3
"""Draws the 90x90 window icon: the three fields of a double (sign, exponent,
fraction) as coloured bars under the digits "0x" in a rounded tile. Writes a
PNG with the standard library only, so it runs anywhere."""
import struct
import sys
import zlib

W = H = 90

# 5x7 pixel glyphs for the two characters of the caption.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "x": ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
}


def inside_rounded(x, y, r=14):
    cx = min(max(x, r), W - 1 - r)
    cy = min(max(y, r), H - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    if not inside_rounded(x, y):
        return (0, 0, 0, 0)
    # Bars: 1 : 11 : 52 bits, scaled to the 74-pixel inner width.
    if 58 <= y < 74 and 8 <= x < 82:
        bit = (x - 8) * 64 // 74
        if bit < 1:
            return (214, 48, 49, 255)    # sign
        if bit < 12:
            return (39, 174, 96, 255)    # exponent
        return (41, 128, 185, 255)       # fraction
    # "0x", each glyph pixel drawn as a 4x4 block.
    for i, ch in enumerate("0x"):
        gx0, gy0 = 22 + i * 26, 16
        gx, gy = (x - gx0) // 4, (y - gy0) // 4
        if 0 <= gx < 5 and 0 <= gy < 7 and x >= gx0 and y >= gy0 and GLYPHS[ch][gy][gx] == "1":
            return (255, 255, 255, 255)
    return (44, 62, 80, 255)


def png(path):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(W)) for y in range(H))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    png(sys.argv[1] if len(sys.argv) > 1 else "src/window/resources/tavolix.png")
