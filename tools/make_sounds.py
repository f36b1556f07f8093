#!/usr/bin/env python3
"""Synthesises the game's sounds under assets/sounds/ as 16-bit mono WAV files
(standard library only; the same output on every run).

    footstep  a soft scuff on a hard floor
    click     the interface's tick
    coin      a two-note chime when a coin is picked up
    win       a rising major arpeggio
    loss      a falling minor phrase
    door      a door sliding open
    hit       the spinner's knock
    key       a chime for a new chapter key
    kill      a heavy thud with a crack when an enemy goes down
    throw     a short whoosh when a weapon leaves the hand
    music     a calm four-bar loop (bass, chords, ticks) that repeats seamlessly

    python3 tools/make_sounds.py [OUTPUT_DIR]
"""

import math
import os
import random
import struct
import sys

RATE = 22050
MUSIC_RATE = 16000


def write_wav(path, samples, rate):
    """Samples in [-1, 1]; clipped and written as 16-bit PCM mono."""
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    data = b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as f:
        f.write(header + fmt + data + frames)


def note_hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def envelope(t, attack, decay):
    """A quick rise, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def bell(t, hz, decay):
    """A struck tone: the fundamental and two softer, faster-dying partials."""
    e = envelope(t, 0.004, decay)
    return e * (math.sin(2 * math.pi * hz * t)
                + 0.35 * math.sin(2 * math.pi * 2 * hz * t) * math.exp(-t / (decay * 0.5))
                + 0.12 * math.sin(2 * math.pi * 3.01 * hz * t) * math.exp(-t / (decay * 0.3)))


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_edges(samples, rate, seconds=0.004):
    n = min(len(samples) // 2, int(rate * seconds))
    for i in range(n):
        k = i / n
        samples[i] *= k
        samples[-1 - i] *= k
    return samples


def footstep():
    rng = random.Random(11)
    n = int(RATE * 0.14)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.18  # a one-pole low-pass: a dull scuff, not a hiss
        thump = math.sin(2 * math.pi * 70 * t) * math.exp(-t / 0.03)
        out.append((low * 0.9 + thump * 0.8) * envelope(t, 0.003, 0.035))
    return fade_edges(normalise(out, 0.6), RATE)


def click():
    n = int(RATE * 0.05)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.sin(2 * math.pi * 1750 * t) * envelope(t, 0.001, 0.008)
                   + 0.4 * math.sin(2 * math.pi * 3500 * t) * envelope(t, 0.001, 0.004))
    return fade_edges(normalise(out, 0.55), RATE)


def coin():
    n = int(RATE * 0.45)
    first, second = note_hz(14), note_hz(19)  # B5, E6
    out = []
    for i in range(n):
        t = i / RATE
        s = bell(t, first, 0.06)
        if t >= 0.07:
            s += bell(t - 0.07, second, 0.14)
        out.append(s)
    return fade_edges(normalise(out, 0.6), RATE)


def win():
    n = int(RATE * 1.3)
    notes = [(0.0, 3), (0.12, 7), (0.24, 10), (0.36, 15)]  # C5 E5 G5 C6
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for start, semis in notes:
            if t >= start:
                hold = 0.5 if semis == 15 else 0.22
                s += bell(t - start, note_hz(semis), hold)
        out.append(s)
    return fade_edges(normalise(out, 0.65), RATE)


def loss():
    n = int(RATE * 1.1)
    notes = [(0.0, -2, 0.25), (0.22, -6, 0.25), (0.44, -9, 0.55)]  # G4 Eb4 C4
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for start, semis, hold in notes:
            if t >= start:
                u = t - start
                hz = note_hz(semis) * (1 - 0.03 * min(u / hold, 1))  # sags as it fades
                e = envelope(u, 0.01, hold)
                s += e * (math.sin(2 * math.pi * hz * u) + 0.25 * math.sin(4 * math.pi * hz * u))
        out.append(s)
    return fade_edges(normalise(out, 0.6), RATE)


def door():
    """A door sliding open: filtered noise that rises and settles, and a soft stop."""
    rng = random.Random(23)
    n = int(RATE * 0.45)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.08 * (rng.uniform(-1, 1) - low)
        slide = math.sin(math.pi * min(t / 0.36, 1)) if t < 0.36 else 0.0
        stop = bell(t - 0.34, 140, 0.05) if t >= 0.34 else 0.0
        out.append(low * slide * 2 + 0.5 * stop)
    return fade_edges(normalise(out, 0.5), RATE)


def hit():
    """A dull knock with a short ring: the spinner's blow."""
    rng = random.Random(5)
    n = int(RATE * 0.3)
    out = []
    for i in range(n):
        t = i / RATE
        hz = 180 * (1 - 0.4 * min(t / 0.2, 1))
        out.append(envelope(t, 0.002, 0.06) * (math.sin(2 * math.pi * hz * t) + 0.6 * rng.uniform(-1, 1))
                   + 0.3 * bell(t, 660, 0.08))
    return fade_edges(normalise(out, 0.6), RATE)


def key():
    """A bright three-note chime for a new chapter key."""
    n = int(RATE * 0.6)
    notes = [(0.0, 10), (0.08, 15), (0.16, 22)]
    out = []
    for i in range(n):
        t = i / RATE
        out.append(sum(bell(t - start, note_hz(semis), 0.15) for start, semis in notes if t >= start))
    return fade_edges(normalise(out, 0.55), RATE)


def kill():
    """A heavy thud with a crack on top: an enemy taken down."""
    rng = random.Random(23)
    n = int(RATE * 0.35)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        hz = 110 * (1 - 0.5 * min(t / 0.25, 1))
        thud = math.sin(2 * math.pi * hz * t) * envelope(t, 0.002, 0.09)
        noise = rng.uniform(-1, 1)
        low += (noise - low) * 0.35
        crack = noise * envelope(t, 0.001, 0.012) + low * envelope(t, 0.002, 0.05)
        out.append(thud + 0.7 * crack)
    return fade_edges(normalise(out, 0.7), RATE)


def throw():
    """A short whoosh: band-passed noise whose pitch and loudness swell and fall."""
    rng = random.Random(31)
    n = int(RATE * 0.28)
    out, low, band = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        k = t / (n / RATE)
        cut = 0.05 + 0.35 * math.sin(math.pi * k)  # the filter opens, then closes
        low += (rng.uniform(-1, 1) - low) * cut
        band += (low - band) * 0.5
        out.append((low - band) * math.sin(math.pi * k) ** 2)
    return fade_edges(normalise(out, 0.5), RATE)


def music():
    """Four bars at 120 beats a minute in A minor: Am F C G. Every note is
    added modulo the loop's length, so tails ring over the seam and the loop
    repeats without a click."""
    beat = 0.5
    length = int(MUSIC_RATE * beat * 16)
    out = [0.0] * length
    rng = random.Random(5)

    def add(start, seconds, fn):
        first = int(start * MUSIC_RATE)
        for i in range(int(seconds * MUSIC_RATE)):
            out[(first + i) % length] += fn(i / MUSIC_RATE)

    chords = [(-12, [0, 3, 7]), (-16, [0, 4, 7]), (-9, [0, 4, 7]), (-14, [0, 4, 7])]  # roots from A4
    for bar, (root, shape) in enumerate(chords):
        t0 = bar * 4 * beat
        # Bass: root on beats 1 and 3, the fifth on the offbeat before 3.
        for at, semis in ((0, 0), (1.5, 7), (2, 0), (3.5, 12)):
            hz = note_hz(root - 12 + semis)
            add(t0 + at * beat, 0.45,
                lambda u, hz=hz: 0.5 * envelope(u, 0.005, 0.18)
                * (math.sin(2 * math.pi * hz * u) + 0.3 * math.sin(4 * math.pi * hz * u)))
        # Chord pad: soft, slow attack, the whole bar.
        for semis in shape:
            hz = note_hz(root + semis)
            add(t0, 4 * beat + 0.4,
                lambda u, hz=hz: 0.12 * min(u / 0.25, 1) * math.exp(-u / 2.5)
                * (math.sin(2 * math.pi * hz * u) + 0.2 * math.sin(2 * math.pi * 2.003 * hz * u)))
        # Ticks on the offbeats.
        for k in range(4):
            add(t0 + (k + 0.5) * beat, 0.04,
                lambda u: 0.08 * rng.uniform(-1, 1) * math.exp(-u / 0.008))
    return normalise(out, 0.5)


SOUNDS = {
    "footstep": (footstep, RATE),
    "click": (click, RATE),
    "coin": (coin, RATE),
    "win": (win, RATE),
    "loss": (loss, RATE),
    "door": (door, RATE),
    "hit": (hit, RATE),
    "key": (key, RATE),
    "kill": (kill, RATE),
    "throw": (throw, RATE),
    "music": (music, MUSIC_RATE),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, (make, rate) in SOUNDS.items():
        samples = make()
        write_wav(os.path.join(out, name + ".wav"), samples, rate)
        print(f"{name}.wav {len(samples) / rate:.2f} s")


if __name__ == "__main__":
    main()
