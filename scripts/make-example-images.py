#!/usr/bin/env python3
"""Draws the examples' pixel-art images and writes them as PNG files, with
samples/BasicGame's PNG writer and palette:
  examples/sprites/assets/blob_sheet.png  a sprite sheet: four 16 x 16 frames of
                                          a blob hopping, side by side
  examples/sprites/assets/blob.png        its first frame alone
  examples/rotation/assets/arrow.png      a 32 x 16 arrow pointing right
Run again after changing a picture:  python3 scripts/make-example-images.py
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ left in samples/
sys.path.insert(0, os.path.join(ROOT, "samples", "BasicGame", "assets"))
from make_textures import PALETTE, write_png  # noqa: E402

PALETTE["g"] = (70, 200, 90, 255)    # blob green
PALETTE["G"] = (40, 130, 60, 255)    # blob shade
PALETTE["r"] = (220, 60, 50, 255)    # arrow red

SIZE = 16


def blob_frame(squash):
    """The blob as an ellipse standing on the frame's bottom row: squash > 1 makes
    it wide and flat (landing), < 1 tall and thin (in the air)."""
    radius_x, radius_y = 6.5 * squash, 6.5 / squash
    centre_y = SIZE - 0.5 - radius_y
    rows = []
    for y in range(SIZE):
        row = ""
        for x in range(SIZE):
            dx = (x + 0.5 - SIZE / 2) / radius_x
            dy = (y + 0.5 - centre_y) / radius_y
            inner_x = (x + 0.5 - SIZE / 2) / max(radius_x - 1, 0.5)
            inner_y = (y + 0.5 - centre_y) / max(radius_y - 1, 0.5)
            if dx * dx + dy * dy > 1:
                row += "."
            elif inner_x * inner_x + inner_y * inner_y > 1:
                row += "k"
            elif abs(y + 0.5 - (centre_y - radius_y * 0.2)) < 1 and abs(abs(x + 0.5 - SIZE / 2) - 2) < 1:
                row += "w"  # the eyes
            else:
                row += "G" if y + 0.5 > centre_y + radius_y * 0.4 else "g"
        rows.append(row)
    return rows


ARROW = """
................................
................................
......................k.........
......................kk........
......................krk.......
......................krrk......
..kkkkkkkkkkkkkkkkkkkkkrrrk.....
..krrrrrrrrrrrrrrrrrrrrrrrrk....
..krrrrrrrrrrrrrrrrrrrrrrrrk....
..kkkkkkkkkkkkkkkkkkkkkrrrk.....
......................krrk......
......................krk.......
......................kk........
......................k.........
................................
................................
"""

if __name__ == "__main__":
    frames = [blob_frame(s) for s in (1.0, 1.25, 0.8, 0.9)]
    sheet = "\n".join("".join(frame[y] for frame in frames) for y in range(SIZE))
    write_png(os.path.join(ROOT, "examples", "sprites", "assets", "blob_sheet.png"), sheet)
    write_png(os.path.join(ROOT, "examples", "sprites", "assets", "blob.png"), "\n".join(frames[0]))
    write_png(os.path.join(ROOT, "examples", "rotation", "assets", "arrow.png"), ARROW)
