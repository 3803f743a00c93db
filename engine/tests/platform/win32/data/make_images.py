#!/usr/bin/env python3
"""Writes the PNG files of the Win32 image decoding test: kinds of PNG that
the render tests' files do not cover, each built byte by byte from known
pixels, which both bindings must decode unchanged. Run: make_images.py
OUTPUT_FOLDER."""
import struct, zlib, sys, os

# 3x2, straight (r, g, b, a)
MIXED = [(0x10, 0x20, 0x30, 0xFF), (0xFF, 0xFF, 0xFF, 0x80), (0, 0, 0, 0),
         (0x7F, 0x7F, 0x7F, 0xFF), (0xC0, 0xFF, 0xEE, 0x40), (1, 2, 3, 0xFF)]
GRAY_ALPHA = [(0x00, 0xFF), (0x40, 0x80), (0xFF, 0x00), (0xFF, 0xFF), (0x80, 0xFF), (0x10, 0x10)]
W, H = 3, 2

def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)

def png(color_type, bit_depth, raw, extra=b'', interlace=0):
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, bit_depth, color_type, 0, 0, interlace))
            + extra + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

def rows(pixel_bytes, coords_by_row):
    return b''.join(b'\x00' + b''.join(pixel_bytes(x, y) for x, y in row) for row in coords_by_row if row)

def plain(pixel_bytes):
    return rows(pixel_bytes, [[(x, y) for x in range(W)] for y in range(H)])

def adam7(pixel_bytes):
    out = b''
    for sx, sy, dx, dy in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]:
        out += rows(pixel_bytes, [[(x, y) for x in range(sx, W, dx)] for y in range(sy, H, dy)])
    return out

rgba8 = lambda x, y: bytes(MIXED[y * W + x])
rgba16 = lambda x, y: b''.join(bytes([v, v]) for v in MIXED[y * W + x])  # high byte = low byte: any scaling agrees
gray_alpha = lambda x, y: bytes(GRAY_ALPHA[y * W + x])

# Gamma 1.0 and made-up chromaticities: a decoder that applied them would change every value.
colour = chunk(b'gAMA', struct.pack('>I', 100000)) + chunk(b'cHRM', struct.pack('>8I', 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000))

out = sys.argv[1]
files = {
    'gamma.png': png(6, 8, plain(rgba8), colour),
    'interlaced.png': png(6, 8, adam7(rgba8), interlace=1),
    'sixteen_bit.png': png(6, 16, plain(rgba16)),
    'gray_alpha.png': png(4, 8, plain(gray_alpha)),
}
for name, data in files.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
