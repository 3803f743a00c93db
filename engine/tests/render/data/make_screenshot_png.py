#!/usr/bin/env python3
"""Writes screenshot_13x7.png, the bytes the engine's PNG writer
(engine/src/image/PngWriter.h) must give for the test picture of
engine/tests/render/PngWriterTests.cpp on every system: written here from the
writer's rules alone (8-bit RGB, IHDR, one IDAT, IEND; per row the filter whose
bytes, read as signed, sum least in absolute value, ties to the lower filter;
zlib level 6), with Python's zlib.

Run: python3 make_screenshot_png.py"""
import os, struct, zlib

W, H = 13, 7

def pixel(x, y):
    # 0xAARRGGBB; the alpha byte must be ignored.
    if x >= 9:
        return (x * 20) << 24 | 0x406080
    r = (x * 19 + y * 3) & 255
    g = (x * y * 7) & 255
    b = (255 - y * 30) & 255
    return (x * 20) << 24 | r << 16 | g << 8 | b

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c

def signed(v):
    return v - 256 if v >= 128 else v

raw = b''
above = bytes(W * 3)
for y in range(H):
    row = b''.join(bytes(((pixel(x, y) >> 16) & 255, (pixel(x, y) >> 8) & 255, pixel(x, y) & 255)) for x in range(W))
    best = None
    for t in range(5):
        out = bytearray()
        for i in range(len(row)):
            a = row[i - 3] if i >= 3 else 0
            b = above[i]
            c = above[i - 3] if i >= 3 else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][t]
            out.append((row[i] - pred) & 255)
        s = sum(abs(signed(v)) for v in out)
        if best is None or s < best[0]:
            best = (s, t, bytes(out))
    raw += bytes((best[1],)) + best[2]
    above = row

def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)

png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'screenshot_13x7.png'), 'wb') as f:
    f.write(png)
