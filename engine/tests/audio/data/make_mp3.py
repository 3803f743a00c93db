#!/usr/bin/env python3
"""Synthesises the MP3 fixtures of the audio tests and encodes them with LAME
(Debian package `lame`; only needed to make them again, not to run the
tests). Standard library otherwise: nothing recorded, no licence question.

tone_mono_44100.mp3    440 Hz at half scale, mono, 44.1 kHz, 0.25 s, 64 kbit/s
tone_tagged.mp3        the mono tone behind an ID3v2 tag (title "Tone")
tone_left_48000.mp3    1 kHz at half scale on the left, silence on the right,
                       stereo, 48 kHz, 0.25 s, 64 kbit/s

LAME writes an Info header with the exact length, so the decoded length is
known and a cut file is seen to be cut. It leaves the header out when a frame
is too small to hold it (32 kbit/s mono), hence 64 kbit/s.

Run again after changing one:  python3 make_mp3.py
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def encode(name, rate, channels, kbps, frames, tags=()):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.wav")
        with wave.open(source, "wb") as out:
            out.setnchannels(channels)
            out.setsampwidth(2)
            out.setframerate(rate)
            data = bytearray()
            for frame in frames:
                for value in frame:
                    data += struct.pack("<h", int(round(value * 32767)))
            out.writeframes(bytes(data))
        mode = ["-m", "m"] if channels == 1 else ["-m", "s"]
        subprocess.run(["lame", "--quiet", "--cbr", "-b", str(kbps), *mode, "--resample", str(rate / 1000),
                        *tags, source, os.path.join(HERE, name)], check=True)


def tone(rate, hz, seconds):
    return [0.5 * math.sin(2 * math.pi * hz * i / rate) for i in range(int(rate * seconds))]


encode("tone_mono_44100.mp3", 44100, 1, 64, [(v,) for v in tone(44100, 440, 0.25)])
encode("tone_tagged.mp3", 44100, 1, 64, [(v,) for v in tone(44100, 440, 0.25)], ["--id3v2-only", "--tt", "Tone"])
encode("tone_left_48000.mp3", 48000, 2, 64, [(v, 0.0) for v in tone(48000, 1000, 0.25)])
