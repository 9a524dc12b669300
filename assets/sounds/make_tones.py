#!/usr/bin/env python3
"""Writes the game's placeholder sounds: short synthesised tones, 16-bit mono WAV at 16 kHz.

Run it from anywhere (python3 assets/sounds/make_tones.py); it rewrites the .wav files beside it.
Each clip is named as the scenes name it ("click", "gameplay_music", ...).
"""
import math
import os
import struct
import wave

RATE = 16000
HERE = os.path.dirname(os.path.abspath(__file__))


def envelope(i, n, attack=0.005, release=0.02):
    """Soft start and end, so no clip clicks at its edges."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / RATE / release) if release > 0 else 1.0
    return a * r


def tone(freqs, seconds, volume=0.5, attack=0.005, release=0.02, sweep=0.0, decay=0.0):
    """Sum of sines; `sweep` raises the pitch by that factor over the clip, `decay` fades it."""
    n = int(seconds * RATE)
    out = []
    phase = [0.0] * len(freqs)
    for i in range(n):
        k = 1.0 + sweep * i / n
        s = 0.0
        for j, f in enumerate(freqs):
            phase[j] += 2.0 * math.pi * f * k / RATE
            s += math.sin(phase[j])
        s /= len(freqs)
        s *= envelope(i, n, attack, release) * math.exp(-decay * i / RATE)
        out.append(s * volume)
    return out


def music():
    """Four bars of a looping arpeggio over a bass note; 4 s, so the loop point is seamless."""
    notes = [220.0, 277.18, 329.63, 440.0, 329.63, 277.18, 246.94, 293.66,
             369.99, 493.88, 369.99, 293.66, 196.0, 246.94, 293.66, 392.0]
    step = 0.25
    bass = [110.0, 123.47, 98.0, 110.0]
    out = []
    for i, f in enumerate(notes):
        lead = tone([f, f * 2.0], step, volume=0.22, attack=0.01, release=0.06, decay=3.0)
        b = tone([bass[i // 4]], step, volume=0.18, attack=0.005, release=0.005)
        out.extend(x + y for x, y in zip(lead, b))
    return out


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


CLIPS = {
    "click": lambda: tone([1200.0], 0.04, volume=0.5, release=0.02, decay=40.0),
    "click_soft": lambda: tone([700.0], 0.05, volume=0.35, release=0.03, decay=30.0),
    "gun_pickup": lambda: tone([440.0, 660.0], 0.35, volume=0.45, sweep=1.0, release=0.08),
    "enemy_alarm": lambda: tone([880.0], 0.2, volume=0.4) + tone([660.0], 0.2, volume=0.4)
    + tone([880.0], 0.2, volume=0.4),
    "gameplay_music": music,
}

if __name__ == "__main__":
    for name, make in CLIPS.items():
        write(name, make())
        print("wrote", name + ".wav")
