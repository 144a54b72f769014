#!/usr/bin/env python3
"""Draws content/sprites/pickup_sparkle.png: a 5 x 5 sprite sheet of a pickup's sparkle, a ring that widens
and a four-pointed star that turns and fades, read left to right from the top row down."""
import math
import struct
import sys
import zlib

CELL, GRID = 64, 5


def pixel(k, x, y):
    t = k / (GRID * GRID - 1)
    dx, dy = x - CELL / 2 + 0.5, y - CELL / 2 + 0.5
    r = math.hypot(dx, dy)
    ring_r = 6 + 22 * t
    ring = max(0.0, 1 - abs(r - ring_r) / 2.5) * (1 - t)
    a = math.atan2(dy, dx) + t * math.pi / 2
    star_len = 26 * math.sin(math.pi * min(1.0, t * 1.6)) + 2
    arm = abs(math.cos(2 * a)) ** 24
    star = max(0.0, 1 - r / star_len) * arm * (1 - t * 0.8)
    glow = max(0.0, 1 - r / 8) * (1 - t)
    alpha = min(1.0, ring + star + glow)
    return (255, int(235 - 60 * t), int(150 - 100 * t), int(255 * alpha))


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(path):
    size = CELL * GRID
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            k = (y // CELL) * GRID + x // CELL
            row.extend(pixel(k, x % CELL, y % CELL))
        rows.append(row)
    with open(path, "wb") as f:
        f.write(png(size, size, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/sprites/pickup_sparkle.png")
