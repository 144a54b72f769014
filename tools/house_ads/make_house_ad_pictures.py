#!/usr/bin/env python3
"""Draws the house ads' own pictures into content/sprites/: what the scenes show when the promotion feed
has brought nothing. house_game_1..5.png are the maker's games (a white glyph on a muted tile, 128 x 128);
house_interstitial_0..4.png are the house interstitial's slots (480 x 270): slot 0 the maker's games side by
side, slots 1..4 one game large. The colours are kept muted, so a downloaded picture (tools/promo_server
draws saturated ones) is told apart from these on screen."""
import colorsys
import math
import pathlib
import struct
import sys
import zlib

# The glyph and the tile's hue of each game, in the order of the scenes' lists.
GAMES = [("disc", 0.58), ("triangle", 0.02), ("square", 0.33), ("diamond", 0.12), ("ring", 0.78)]
WHITE = (245, 245, 245)


def png(width, height, pixel):
    """An RGB PNG of pixel(x, y) -> (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def muted(hue, light):
    return tuple(int(c * 255) for c in colorsys.hls_to_rgb(hue, light, 0.22))


def inside(glyph, u, v):
    """Whether the point (u, v), each in [-1, 1] from the tile's centre, is on the glyph."""
    r = math.hypot(u, v)
    return {
        "disc": r < 0.55,
        "triangle": -0.5 < v < 0.5 and abs(u) < (v + 0.5) * 0.6,
        "square": abs(u) < 0.45 and abs(v) < 0.45,
        "diamond": abs(u) + abs(v) < 0.6,
        "ring": 0.32 < r < 0.58,
    }[glyph]


def tile(glyph, hue, u, v):
    """A game's tile at (u, v): the white glyph over a muted gradient that darkens downwards."""
    return WHITE if inside(glyph, u, v) else muted(hue, 0.42 - 0.12 * v)


def game_icon(number, size=128):
    glyph, hue = GAMES[number - 1]
    return png(size, size, lambda x, y: tile(glyph, hue, 2 * x / size - 1, 2 * y / size - 1))


def interstitial(slot, width=480, height=270):
    backdrop = lambda y: muted(0.63, 0.1 + 0.08 * y / height)
    if slot == 0:
        # The five games in a row on the dark backdrop.
        side, gap = 72, 14
        left = (width - 5 * side - 4 * gap) // 2
        top = (height - side) // 2 - 20

        def pixel(x, y):
            n, within = divmod(x - left, side + gap)
            if 0 <= n < 5 and within < side and top <= y < top + side:
                glyph, hue = GAMES[n]
                return tile(glyph, hue, 2 * within / side - 1, 2 * (y - top) / side - 1)
            return backdrop(y)
        return png(width, height, pixel)
    glyph, hue = GAMES[slot - 1]
    side = 180
    left, top = (width - side) // 2, (height - side) // 2 - 20

    def pixel(x, y):
        if left <= x < left + side and top <= y < top + side:
            return tile(glyph, hue, 2 * (x - left) / side - 1, 2 * (y - top) / side - 1)
        return backdrop(y)
    return png(width, height, pixel)


def main(folder):
    folder = pathlib.Path(folder)
    for n in range(1, len(GAMES) + 1):
        (folder / f"house_game_{n}.png").write_bytes(game_icon(n))
    for slot in range(5):
        (folder / f"house_interstitial_{slot}.png").write_bytes(interstitial(slot))
    print(f"house ad pictures written to {folder}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/sprites")
