#!/usr/bin/env python3
"""Compares two PNG files pixel for pixel (standard library only).

    compare-png.py A.png B.png

Exit 0 when both decode to the same size and the same RGBA pixels, whatever
their colour type, bit depth or compression; 1 with one line saying how they
differ (size, or the count of differing pixels and the first one); 2 when a
file cannot be read. Reads 8-bit greyscale, RGB, palette, grey+alpha and RGBA
images, not interlaced: what the engine's screenshot writers make.
"""
import struct
import sys
import zlib


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, palette, header = 8, b"", None, None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) + (255,) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace:
        raise ValueError("only 8-bit, non-interlaced PNG files are read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            value = line[x * channels:(x + 1) * channels]
            if colour == 0:
                pixels.append((value[0],) * 3 + (255,))
            elif colour == 2:
                pixels.append(tuple(value) + (255,))
            elif colour == 3:
                pixels.append(palette[value[0]])
            elif colour == 4:
                pixels.append((value[0],) * 3 + (value[1],))
            else:
                pixels.append(tuple(value))
    return width, height, pixels


def main():
    try:
        first, second = decode(sys.argv[1]), decode(sys.argv[2])
    except (OSError, ValueError, KeyError, TypeError, zlib.error, struct.error) as error:
        print(f"Could not read the images: {error}")
        return 2
    if first[:2] != second[:2]:
        print(f"Sizes differ: {first[0]}x{first[1]} and {second[0]}x{second[1]}")
        return 1
    width = first[0]
    differing = [i for i, (a, b) in enumerate(zip(first[2], second[2])) if a != b]
    if differing:
        i = differing[0]
        print(f"{len(differing)} pixels differ; the first at ({i % width}, {i // width}): "
              f"{first[2][i]} and {second[2][i]}")
        return 1
    print(f"Pixel-identical: {width}x{first[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
