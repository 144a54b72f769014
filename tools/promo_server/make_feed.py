#!/usr/bin/env python3
"""Writes a promotion feed into a folder: the interstitial link list and pictures (landscape and
portrait), an account's icons, store links and names, and a geolocation reply. The pictures are drawn
here (flat colours, stripes and a disc); the files keep the server's ".jpg" names, and the game tells a
PNG by its signature."""
import argparse
import colorsys
import pathlib
import struct
import zlib

GAMES = ["Rooftop Run", "Tide Racer", "Brick Storm", "Sky Courier", "Night Kart", "Puzzle Vault",
         "Harbor Chef", "Comet Golf"]


def png(width, height, row):
    """A PNG of RGB rows from row(y) -> width * 3 bytes."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(row(y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def colour(hue, light):
    return tuple(int(c * 255) for c in colorsys.hls_to_rgb(hue, light, 0.7))


def interstitial(number, width, height):
    """A gradient in the game's own hue, with `number` white stripes along the bottom."""
    hue = (number - 1) / len(GAMES)
    stripe = width // 20
    white = (250, 250, 250)

    def row(y):
        base = colour(hue, 0.25 + 0.4 * y / height)
        striped = y > height * 4 // 5
        return bytes(c for x in range(width)
                     for c in (white if striped and x // stripe % 2 == 0 and x // (2 * stripe) < number else base))
    return png(width, height, row)


def icon(number, size=96):
    """A light disc on the game's hue."""
    hue = (number - 1) / len(GAMES)
    r2 = (size * 0.35) ** 2
    light, dark = colour(hue, 0.8), colour(hue, 0.35)

    def row(y):
        return bytes(c for x in range(size)
                     for c in (light if (x - size / 2) ** 2 + (y - size / 2) ** 2 < r2 else dark))
    return png(size, size, row)


def store_link(name):
    return "https://play.google.com/store/apps/details?id=com.maker." + name.lower().replace(" ", "")


def write(folder, account, own_package):
    links = [store_link(g) for g in GAMES]
    if own_package:
        links[5] = "https://play.google.com/store/apps/details?id=" + own_package
    for server in ("local", "global"):
        for shape, (w, h) in (("inst", (480, 320)), ("potrait/inst", (320, 480))):
            d = folder / server / shape
            d.mkdir(parents=True, exist_ok=True)
            (d / "inst_links.html").write_text(",".join(links))
            for n in range(1, len(GAMES) + 1):
                (d / f"{n}.jpg").write_bytes(interstitial(n, w, h))
        native = folder / server / account / "native"
        native.mkdir(parents=True, exist_ok=True)
        (native / f"native_links_{account}.html").write_text(",".join(links[:5] + GAMES[:5]))
        for n in range(1, 6):
            (native / f"{n}.jpg").write_bytes(icon(n))
    geo = folder / "geo" / "json"
    geo.mkdir(parents=True, exist_ok=True)
    (geo / "index.html").write_text('{"countryCode":"US","country":"United States"}')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--account", default="demo", help="the account's path code (PromoSettings account_code)")
    parser.add_argument("--own-package", default="com.maker.vextral",
                        help="this game's package id: one link promotes it, and the game must not show it")
    args = parser.parse_args()
    write(args.folder, args.account, args.own_package)
    print(f"feed written to {args.folder}")


if __name__ == "__main__":
    main()
