#!/usr/bin/env python3
"""Synthesises BasicGame's sounds and writes them as WAV files beside this
script. Only the standard library (wave, struct, math): nothing recorded, so
no licence question.

coin.wav   a two-note chime (B5 then E6), 16-bit mono, 44.1 kHz, 0.3 s
loop.wav   a soft four-chord pad with a plucked bass, 16-bit stereo, 48 kHz,
           8 s, made to loop seamlessly (whole cycles, no fade at the seam)

Run again after changing a sound:  python3 make_sounds.py
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rate, channels, frames):
    """frames: a list of tuples of floats in -1..1, one value per channel."""
    with wave.open(os.path.join(HERE, name), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        data = bytearray()
        for frame in frames:
            for value in frame:
                data += struct.pack("<h", int(round(max(-1.0, min(1.0, value)) * 32767)))
        out.writeframes(bytes(data))


def coin():
    rate = 44100
    frames = []
    for i in range(int(rate * 0.3)):
        t = i / rate
        freq, start = (987.77, 0.0) if t < 0.08 else (1318.51, 0.08)
        local = t - start
        envelope = math.exp(-local * 14.0) * min(1.0, local * 400.0)
        tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2 * freq * t)
        frames.append((0.45 * envelope * tone,))
    return rate, 1, frames


def loop():
    rate = 48000
    seconds_per_chord = 2.0
    # A minor, F major, C major, G major: the roots and chords in Hz.
    chords = [(110.0, (220.0, 261.63, 329.63)), (87.31, (174.61, 220.0, 261.63)),
              (130.81, (261.63, 329.63, 392.0)), (98.0, (196.0, 246.94, 293.66))]
    frames = []
    for index, (root, notes) in enumerate(chords):
        for i in range(int(rate * seconds_per_chord)):
            t = i / rate
            absolute = index * seconds_per_chord + t
            swell = 0.5 - 0.5 * math.cos(2 * math.pi * t / seconds_per_chord)
            pad = sum(math.sin(2 * math.pi * f * absolute) for f in notes) / len(notes)
            pluck = math.sin(2 * math.pi * root * absolute) * math.exp(-t * 3.0) * min(1.0, t * 200.0)
            wobble = 0.5 + 0.5 * math.sin(2 * math.pi * 0.25 * absolute)
            left = 0.18 * pad * swell * (0.6 + 0.4 * wobble) + 0.22 * pluck
            right = 0.18 * pad * swell * (1.0 - 0.4 * wobble) + 0.22 * pluck
            frames.append((left, right))
    return rate, 2, frames


if __name__ == "__main__":
    for name, make in (("coin.wav", coin), ("loop.wav", loop)):
        rate, channels, frames = make()
        write(name, rate, channels, frames)
        print("wrote", name)
