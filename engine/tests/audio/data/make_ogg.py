#!/usr/bin/env python3
"""Synthesises the Ogg Vorbis fixture of the audio tests and encodes it with
oggenc (Debian package `vorbis-tools`; only needed to make it again, not to
run the tests). Standard library otherwise.

tone_mono_22050.ogg    a tone rising from 440 Hz at half scale, mono, 22.05 kHz, 4 s,
                       quality 6,
                       serial number 1 (so the bytes are the same every time)

Run again after changing it:  python3 make_ogg.py
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))

with tempfile.TemporaryDirectory() as folder:
    source = os.path.join(folder, "source.wav")
    with wave.open(source, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(b"".join(struct.pack("<h", int(round(0.5 * 32767 * math.sin(2 * math.pi * (440 + 200 * i / 88200) * i / 22050))))
                                 for i in range(88200)))
    subprocess.run(["oggenc", "--quiet", "-q", "6", "--serial", "1", source,
                    "-o", os.path.join(HERE, "tone_mono_22050.ogg")], check=True)
