#!/usr/bin/env python3
"""Synthesizes the game's sound clips into assets/sounds/: 16-bit mono WAV at 22.05 kHz.

Each clip the scenes name gets a sound of its kind (the button clicks, the pickup chime, the
alarm, the conversion whirr, the music loops), plus the effects the window plays for shots,
missiles, explosions, engines, coins and hits. The noise is a fixed generator, so every run
writes the same bytes. Run: python3 tools/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "sounds")
TAU = 2 * math.pi


class Noise:
    """White noise from a 32-bit linear congruential generator."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2147483648.0 - 1.0


def n_of(seconds):
    return int(seconds * RATE)


def env(i, n, attack=0.004, release=0.02):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / RATE / release) if release > 0 else 1.0
    return a * r


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff in Hz, a number or a function of the sample index."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def sweep(f0, f1, seconds, volume=0.5, shape="sine", decay=0.0, attack=0.004, release=0.02):
    """A tone gliding from f0 to f1 (exponentially)."""
    n = n_of(seconds)
    out, ph = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        ph += TAU * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(ph) >= 0 else -1.0
        elif shape == "saw":
            s = 2 * ((ph / TAU) % 1.0) - 1
        elif shape == "tri":
            s = 2 * abs(2 * ((ph / TAU) % 1.0) - 1) - 1
        else:
            s = math.sin(ph)
        out.append(s * volume * env(i, n, attack, release) * math.exp(-decay * i / RATE))
    return out


def noise_burst(seconds, volume, decay, cutoff, seed, attack=0.001):
    r = Noise(seed)
    n = n_of(seconds)
    raw = [r() * volume * env(i, n, attack, 0.03) * math.exp(-decay * i / RATE) for i in range(n)]
    return lowpass(raw, cutoff)


def click():
    return mix(sweep(1800, 900, 0.035, 0.45, decay=60), noise_burst(0.01, 0.2, 300, 6000, 1))


def click_soft():
    return sweep(900, 600, 0.05, 0.35, "tri", decay=45)


def gun_pickup():
    # A metallic clack, then a rising two-note chime.
    clack = noise_burst(0.06, 0.5, 60, 3000, 2)
    chime = sweep(660, 660, 0.12, 0.3, "tri", decay=8)
    chime2 = [0.0] * n_of(0.08) + sweep(990, 990, 0.25, 0.3, "tri", decay=8)
    return mix(clack, chime, chime2)


def enemy_alarm():
    out = []
    for _ in range(3):
        out += sweep(700, 1000, 0.18, 0.35, "square", release=0.02)
        out += [0.0] * n_of(0.04)
    return lowpass(out, 3500)


def conversion():
    """The conversion whirr: a servo motor winding up and down, with clanks as parts lock."""
    n = n_of(2.0)
    ph, out = 0.0, []
    r = Noise(3)
    for i in range(n):
        t = i / n
        f = 90 + 260 * math.sin(math.pi * t) + 40 * math.sin(TAU * 6 * t)
        ph += TAU * f / RATE
        s = 0.5 * (2 * ((ph / TAU) % 1.0) - 1) + 0.15 * r()
        out.append(s * 0.35 * env(i, n, 0.05, 0.15))
    out = lowpass(out, 2200)
    for at in (0.35, 0.8, 1.3, 1.75):
        start = n_of(at)
        clank = mix(noise_burst(0.08, 0.45, 50, 2500, int(at * 100)), sweep(320, 180, 0.08, 0.3, decay=40))
        for k, v in enumerate(clank):
            if start + k < n:
                out[start + k] += v
    return out


def robot_to_bike():
    return mix(conversion()[:n_of(1.2)], sweep(120, 60, 1.2, 0.2, "saw", release=0.3))


def shot():
    return mix(noise_burst(0.14, 0.7, 35, lambda i: 6000 * math.exp(-i / 600) + 300, 4),
               sweep(220, 70, 0.1, 0.4, decay=30))


def missile():
    """Launch thump, then the rocket's hiss fading away."""
    hiss = noise_burst(0.9, 0.35, 3, lambda i: 1500 + 2500 * math.exp(-i / 6000), 5, attack=0.03)
    return mix(sweep(150, 50, 0.2, 0.6, decay=15), hiss)


def explosion():
    boom = noise_burst(1.6, 1.0, 3.2, lambda i: 200 + 3000 * math.exp(-i / 2500), 6)
    return mix(boom, sweep(70, 30, 1.0, 0.6, decay=4))


def engine_loop():
    """One second of a running engine; the cycle is a whole number of periods, so it loops."""
    n = n_of(1.0)
    r = Noise(7)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.5 * math.sin(TAU * 55 * t) + 0.3 * math.sin(TAU * 110 * t) + 0.15 * math.sin(TAU * 165 * t)
        s *= 0.7 + 0.3 * math.sin(TAU * 25 * t)
        out.append(s * 0.45 + 0.05 * r())
    return lowpass(out, 900)


def coin():
    return mix(sweep(988, 988, 0.08, 0.3, "square", release=0.005),
               [0.0] * n_of(0.07) + sweep(1319, 1319, 0.3, 0.3, "square", decay=10))


def health():
    out = []
    for f in (523, 659, 784):
        out += sweep(f, f, 0.09, 0.3, "tri", decay=6)
    return out


def hit():
    return mix(noise_burst(0.1, 0.6, 40, 2500, 8), sweep(400, 200, 0.08, 0.3, "square", decay=40))


def music(notes, bass, step, pad=0.0):
    """A looping arpeggio over bass notes; its length is a whole number of steps, so it loops."""
    out = []
    for i, f in enumerate(notes):
        lead = sweep(f, f, step, 0.18, "tri", decay=4, attack=0.01, release=0.05)
        b = sweep(bass[i * len(bass) // len(notes)], bass[i * len(bass) // len(notes)], step, 0.2,
                  "saw", attack=0.005, release=0.01)
        b = lowpass(b, 400)
        drum = noise_burst(0.05, 0.25, 80, 5000, i) if i % 2 == 0 else []
        kick = sweep(120, 45, 0.12, 0.5, decay=25) if i % 4 == 0 else []
        out += mix(lead, b, drum, kick)
    return out


def gameplay_music():
    notes = [220.0, 277.18, 329.63, 440.0, 329.63, 277.18, 246.94, 293.66,
             369.99, 493.88, 369.99, 293.66, 196.0, 246.94, 293.66, 392.0]
    return music(notes, [110.0, 123.47, 98.0, 110.0], 0.25)


def menu_music():
    notes = [261.63, 329.63, 392.0, 523.25, 392.0, 329.63, 349.23, 440.0,
             523.25, 440.0, 349.23, 293.66, 392.0, 493.88, 587.33, 493.88]
    return music(notes, [130.81, 174.61, 146.83, 196.0], 0.3)


CLIPS = {
    "click": click,
    "click_soft": click_soft,
    "gun_pickup": gun_pickup,
    "enemy_alarm": enemy_alarm,
    "gameplay_music": gameplay_music,
    "menu_music": menu_music,
    "conversion": conversion,
    "robot_to_bike": robot_to_bike,
    "shot": shot,
    "missile": missile,
    "explosion": explosion,
    "engine_loop": engine_loop,
    "coin": coin,
    "health": health,
    "hit": hit,
}


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples),
                                  *(int(max(-1.0, min(1.0, s * gain)) * 32767) for s in samples)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in CLIPS.items():
        write(name, make())
    print("wrote", len(CLIPS), "clips to", OUT)


if __name__ == "__main__":
    main()
