#!/usr/bin/env python3
"""Synthesises the examples' sounds and writes them as 16-bit mono WAV files at 11,025 Hz (small, and enough for these tones):
  examples/sound/sounds/hum.wav       a 1 s loop of a 220 Hz tone with its octave
  examples/sound/sounds/chime.wav     a 0.4 s chime that dies away
  examples/music/music/calm.wav       a 4 s loop: slow A minor arpeggio
  examples/music/music/lively.wav     a 4 s loop: quick C major arpeggio
Whole cycles at the loops' seams, so they loop without a click. Only the
standard library. Run again after changing a sound:
  python3 scripts/make-example-sounds.py
"""
import array
import math
import os
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 11025


def save(relative, samples):
    """samples: floats in -1..1."""
    pcm = array.array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    with wave.open(os.path.join(ROOT, relative), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(4 * math.pi * freq * t)


def arpeggio(notes, note_seconds, seconds):
    """Notes one after another, each plucked and dying away, for the whole length."""
    samples = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        local = t % note_seconds
        freq = notes[int(t / note_seconds) % len(notes)]
        samples.append(0.3 * tone(freq, t) * math.exp(-local * 4.0) * min(1.0, local * 300.0))
    return samples


if __name__ == "__main__":
    save("examples/sound/sounds/hum.wav", [0.25 * tone(220.0, i / RATE) for i in range(RATE)])
    save("examples/sound/sounds/chime.wav",
         [0.4 * tone(1318.51, i / RATE) * math.exp(-i / RATE * 9.0) * min(1.0, i / RATE * 400.0)
          for i in range(int(RATE * 0.4))])
    save("examples/music/music/calm.wav", arpeggio([220.0, 261.63, 329.63, 440.0], 0.5, 4.0))
    save("examples/music/music/lively.wav", arpeggio([261.63, 329.63, 392.0, 523.25], 0.125, 4.0))
