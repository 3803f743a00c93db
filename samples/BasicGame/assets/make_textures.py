#!/usr/bin/env python3
"""Draws BasicGame's pixel-art textures and writes them as PNG files beside
this script. Only the standard library: each image is a grid of palette
letters, written as 8-bit RGBA rows compressed with zlib.

coin_spin.png is a sprite sheet: eight 16 x 16 frames side by side of the
coin turning about its upright axis, drawn from an ellipse that narrows.

Run again after changing a picture:  python3 make_textures.py
"""
import math
import os
import struct
import zlib

PALETTE = {
    ".": (0, 0, 0, 0),          # transparent
    "k": (28, 24, 36, 255),     # outline
    "s": (240, 196, 160, 255),  # skin
    "h": (120, 62, 40, 255),    # hair
    "b": (60, 110, 230, 255),   # shirt
    "d": (36, 64, 150, 255),    # trousers
    "w": (255, 255, 255, 255),  # eye white
    "y": (250, 210, 60, 255),   # gold
    "o": (200, 140, 30, 255),   # gold shade
    "l": (255, 245, 180, 255),  # gold light
}

# 16 x 16, facing right; the game mirrors it when the player walks left.
PLAYER = """
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khssssswsk...
...kssssskwsk...
...kssssssssk...
....kssssssk....
.....kkkkkk.....
....kbbbbbbk....
...kbbbbbbbbk...
...ksbbbbbbsk...
...kkbbbbbbkk...
....kddddddk....
....kddkkddk....
....kddk.kddk...
....kkk..kkkk...
"""

COIN = """
................
.....kkkkkk.....
....kyyyyyyk....
...kyllyyyyok...
..kylyyyyyyyok..
..kylyyoyyyyok..
..kyyyyoyyyyok..
..kyyyyoyyyyok..
..kyyyyoyyyyok..
..kyyyyoyyyyok..
..kyyyyyyyyyok..
...kyyyyyyyok...
....koyyyyok....
.....kkkkkk.....
................
................
"""


SPIN_FRAMES = 8
FRAME_SIZE = 16


def coin_frame(turn):
    """One frame of the spinning coin: the face is an ellipse whose width is
    cos(turn) of its height; at the edge-on frame only the rim shows."""
    radius_y = 6.4
    radius_x = max(abs(math.cos(turn)) * radius_y, 1.0)

    def inside(x, y, shrink):
        dx = (x + 0.5 - FRAME_SIZE / 2) / (radius_x - shrink)
        dy = (y + 0.5 - 7.5) / (radius_y - shrink)
        return dx * dx + dy * dy <= 1.0

    rows = []
    for y in range(FRAME_SIZE):
        row = ""
        for x in range(FRAME_SIZE):
            if not inside(x, y, 0):
                row += "."
            elif radius_x < 1.5 or not inside(x, y, 1):
                row += "k" if radius_x >= 1.5 else "o"
            elif x + 0.5 < FRAME_SIZE / 2 - radius_x * 0.4:
                row += "l"
            elif x + 0.5 > FRAME_SIZE / 2 + radius_x * 0.5:
                row += "o"
            else:
                row += "y"
        rows.append(row)
    return rows


def sheet(frames):
    """Frames side by side, as one picture."""
    return "\n".join("".join(frame[y] for frame in frames) for y in range(FRAME_SIZE))


def write_png(path, picture):
    rows = [line for line in picture.strip().splitlines()]
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for row in rows:
        assert len(row) == width, "every row needs the same width"
        raw.append(0)  # filter: none
        for letter in row:
            raw.extend(PALETTE[letter])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "player.png"), PLAYER)
    write_png(os.path.join(here, "coin.png"), COIN)
    spin = [coin_frame(math.pi * i / SPIN_FRAMES) for i in range(SPIN_FRAMES)]
    write_png(os.path.join(here, "coin_spin.png"), sheet(spin))
