#!/usr/bin/env python3
"""Procedural sound effects and music for Deepcave.

Writes 16-bit mono 22050 Hz WAV files into content/sounds and content/music.
Everything is synthesised here from oscillators and filtered noise; the
random generators use fixed seeds, so the output is identical every run.

    python3 tools/gen_sound.py

Standard library only (wave, math, random, struct).
"""
import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "content", "sounds")
MUSIC = os.path.join(ROOT, "content", "music")

RATE = 22050
PEAK = 10 ** (-3 / 20.0)  # -3 dBFS
TAU = 2 * math.pi


# --------------------------------------------------------------------------
# Building blocks
# --------------------------------------------------------------------------
def n_samples(dur):
    return int(round(dur * RATE))


def silence(dur):
    return [0.0] * n_samples(dur)


def lerp(a, b, t):
    return a + (b - a) * t


def sweep(f0, f1, curve=1.0):
    """Frequency function going from f0 to f1 over the sound (t in 0..1)."""
    return lambda t: f0 + (f1 - f0) * (t ** curve)


def osc(kind, freq, dur, phase=0.0, duty=0.5):
    """Oscillator. freq is a number or a function of normalised time."""
    n = n_samples(dur)
    out = []
    ph = phase
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i in range(n):
        t = i / max(1, n - 1)
        ph += f(t) / RATE
        p = ph % 1.0
        if kind == "sine":
            v = math.sin(TAU * p)
        elif kind == "square":
            # centred so narrow pulses carry no DC offset
            v = (1.0 if p < duty else -1.0) - (2.0 * duty - 1.0)
        elif kind == "saw":
            v = 2.0 * p - 1.0
        elif kind == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            raise ValueError(kind)
        out.append(v)
    return out


def noise(dur, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(dur))]


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff in Hz (number or function of time 0..1)."""
    out = []
    y = 0.0
    n = len(sig)
    for i, x in enumerate(sig):
        fc = cutoff(i / max(1, n - 1)) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def lowpass_loop(sig, cutoff):
    """One-pole low-pass for a looping buffer: the filter is warmed up on
    the end of the loop first, so there is no step at the loop point."""
    warm = min(len(sig), RATE // 2)
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    for x in sig[-warm:]:
        y += a * (x - y)
    out = []
    for x in sig:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


def bandpass(sig, centre, q=2.0):
    """State-variable band-pass; centre in Hz (number or function)."""
    out = []
    low = band = 0.0
    n = len(sig)
    damp = 1.0 / q
    for i, x in enumerate(sig):
        fc = centre(i / max(1, n - 1)) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.0) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def env(sig, attack=0.005, decay=None, sustain=1.0, release=0.01, curve=1.0):
    """Attack / (optional exponential decay) / release envelope."""
    n = len(sig)
    a = max(1, n_samples(attack))
    r = max(1, n_samples(release))
    out = []
    for i, x in enumerate(sig):
        g = 1.0
        if i < a:
            g = i / a
        elif decay:
            g = sustain + (1 - sustain) * math.exp(-(i - a) / (decay * RATE))
        if i >= n - r:
            g *= max(0.0, (n - 1 - i) / r) ** curve
        out.append(x * g)
    return out


def shape(sig, fn):
    """Multiply by an arbitrary gain curve fn(t), t in 0..1."""
    n = len(sig)
    return [x * fn(i / max(1, n - 1)) for i, x in enumerate(sig)]


def mix(*parts):
    """Mix (signal, gain[, offset_seconds]) tuples into one signal."""
    length = 0
    for p in parts:
        off = n_samples(p[2]) if len(p) > 2 else 0
        length = max(length, off + len(p[0]))
    out = [0.0] * length
    for p in parts:
        sig, gain = p[0], p[1]
        off = n_samples(p[2]) if len(p) > 2 else 0
        for i, x in enumerate(sig):
            out[off + i] += x * gain
    return out


def fades(sig, fade_in=0.003, fade_out=0.012):
    out = list(sig)
    a, b = n_samples(fade_in), n_samples(fade_out)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[-1 - i] *= i / b
    return out


def normalise(sig, peak=PEAK):
    m = max(1e-9, max(abs(x) for x in sig))
    return [x * peak / m for x in sig]


def soft_clip(sig, drive=1.5):
    return [math.tanh(x * drive) for x in sig]


def write_wav(path, sig):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for x in sig:
            v = int(round(max(-1.0, min(1.0, x)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


def finish(sig):
    """Standard treatment for effects: click-free fades, -3 dBFS peak."""
    return normalise(fades(sig))


# --------------------------------------------------------------------------
# Sound effects (one function each)
# --------------------------------------------------------------------------
def swing(seed, dur, f0, f1):
    """Whoosh: band-passed noise whose centre sweeps up then down."""
    n = noise(dur, seed)
    centre = lambda t: f0 + (f1 - f0) * math.sin(math.pi * min(1.0, t * 1.15))
    s = bandpass(n, centre, q=1.6)
    s = shape(s, lambda t: math.sin(math.pi * t) ** 1.5)
    return finish(s)


def sfx_swing1():
    return swing(11, 0.22, 500, 3200)


def sfx_swing2():
    return swing(12, 0.19, 800, 4200)


def sfx_roll():
    thud = env(osc("sine", sweep(110, 45, 0.6), 0.16), 0.002, decay=0.05, sustain=0.0)
    swish = bandpass(noise(0.32, 21), lambda t: 500 + 1500 * math.sin(math.pi * t), q=1.2)
    swish = shape(swish, lambda t: math.sin(math.pi * t) ** 2)
    return finish(mix((thud, 1.0), (swish, 0.7, 0.03)))


def grunt(f0, f1, dur, seed):
    vib = lambda t: f0 + (f1 - f0) * (t ** 0.7) + 12 * math.sin(TAU * 28 * t * dur)
    tone = osc("square", vib, dur, duty=0.35)
    tone = lowpass(tone, 2400)
    grit = bandpass(noise(dur, seed), 900, q=1.5)
    s = mix((tone, 0.8), (grit, 0.25))
    return finish(env(s, 0.004, decay=dur * 0.6, sustain=0.25, release=0.04))


def sfx_hurt1():
    return grunt(430, 210, 0.18, 31)


def sfx_hurt2():
    return grunt(360, 160, 0.21, 32)


def sfx_death():
    dur = 0.8
    f = lambda t: 620 * (0.18 ** t) * (1 + 0.03 * math.sin(TAU * 7 * t * dur))
    a = osc("tri", f, dur)
    b = lowpass(osc("square", lambda t: f(t) * 0.5, dur, duty=0.25), 1400)
    s = mix((a, 0.8), (b, 0.35))
    s = shape(s, lambda t: (1 - t) ** 0.8 * (0.75 + 0.25 * math.cos(TAU * 6 * t)))
    return finish(s)


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


def sfx_heart():
    notes = [3, 7, 10, 15, 19]  # C5 E5 G5 C6 E6 (relative to A4)
    parts = []
    for i, st in enumerate(notes):
        f = note_freq(st)
        tone = mix((osc("square", f, 0.16, duty=0.25), 0.5), (osc("sine", f * 2, 0.16), 0.4))
        parts.append((env(tone, 0.002, decay=0.05, sustain=0.1, release=0.05), 1.0, i * 0.055))
    return finish(lowpass(mix(*parts), 6000))


def crunch(dur, seed, cutoff, thump_f, grains=40, crackle_gain=0.6):
    rng = random.Random(seed)
    base = lowpass(noise(dur, seed), lambda t: cutoff * (1 - 0.7 * t))
    base = env(base, 0.002, decay=dur * 0.3, sustain=0.0, release=0.05)
    # crackle: short random grains of bright noise
    crackle = [0.0] * len(base)
    for _ in range(grains):
        start = int(rng.random() ** 1.8 * (len(base) - 400))
        g = bandpass(noise(0.012, rng.randint(0, 9999)), rng.uniform(1500, 4000), q=3)
        amp = rng.uniform(0.4, 1.0) * (1 - start / len(base))
        for i, x in enumerate(g):
            crackle[start + i] += x * amp * 3
    thump = env(osc("sine", sweep(thump_f, thump_f * 0.4), 0.2), 0.002, decay=0.06, sustain=0.0)
    return finish(soft_clip(mix((base, 1.0), (crackle, crackle_gain), (thump, 0.9)), 1.4))


def sfx_statue_break():
    return crunch(0.45, 41, 3000, 140, grains=45, crackle_gain=0.5)


def sfx_rock_break():
    return crunch(0.55, 42, 1400, 90, grains=30, crackle_gain=0.35)


def sfx_rock_hit():
    knock = env(osc("sine", sweep(240, 150), 0.12), 0.001, decay=0.03, sustain=0.0)
    click = env(bandpass(noise(0.05, 43), 2500, q=2), 0.001, decay=0.01, sustain=0.0)
    return finish(mix((knock, 1.0), (click, 0.7)))


def sfx_enemy_hit():
    blip = env(osc("square", sweep(760, 380), 0.1, duty=0.3), 0.001, decay=0.04, sustain=0.0)
    smack = env(lowpass(noise(0.07, 51), 3000), 0.001, decay=0.015, sustain=0.0)
    return finish(mix((lowpass(blip, 3500), 0.8), (smack, 0.7)))


def sfx_enemy_death():
    dur = 0.42
    f = lambda t: 520 * (0.3 ** t) + 60 * math.sin(TAU * 18 * t * dur)
    tone = lowpass(osc("square", f, dur, duty=0.4), 2200)
    poof = lowpass(noise(dur, 52), lambda t: 2500 * (1 - t) + 200)
    s = mix((env(tone, 0.003, release=0.1), 0.6), (env(poof, 0.01, decay=0.12, sustain=0.0), 0.8))
    return finish(s)


def sfx_spit():
    dur = 0.16
    blorp = env(osc("sine", sweep(260, 700, 0.5), dur), 0.003, decay=0.05, sustain=0.0)
    wet = env(bandpass(noise(dur, 61), sweep(900, 2400), q=2.5), 0.002, decay=0.04, sustain=0.0)
    return finish(mix((blorp, 0.8), (wet, 0.9)))


def sfx_shoot():
    dur = 0.18
    pew = osc("square", lambda t: 1300 * (0.22 ** t), dur, duty=0.25)
    pew = lowpass(pew, 4000)
    return finish(env(pew, 0.001, decay=0.07, sustain=0.1, release=0.03))


def sfx_laser():
    dur = 0.6  # 66 whole cycles of 110 Hz: loops cleanly if the engine repeats it
    a = osc("saw", 110, dur)
    b = osc("saw", 110 * 2.0 * 1.005, dur)
    c = osc("square", 55, dur, duty=0.5)
    s = mix((a, 0.6), (b, 0.35), (c, 0.2))
    s = lowpass(s, 2600)
    s = shape(s, lambda t: 0.8 + 0.2 * math.sin(TAU * 30 * t * dur))
    return normalise(fades(s, 0.004, 0.004))


def sfx_spikeball_hit():
    dur = 0.4
    partials = [(520, 1.0), (1230, 0.6), (1875, 0.45), (2650, 0.3), (3410, 0.2)]
    parts = []
    for f, g in partials:
        tone = env(osc("sine", f, dur), 0.001, decay=0.12 / (f / 520) ** 0.5, sustain=0.0)
        parts.append((tone, g))
    click = env(highpass(noise(0.03, 71), 2000), 0.001, decay=0.006, sustain=0.0)
    parts.append((click, 0.8))
    return finish(mix(*parts))


def sfx_checkpoint():
    dur = 1.05
    notes = [7, 14, 19, 26]  # E5 B5 E6 B6
    parts = []
    for i, st in enumerate(notes):
        f = note_freq(st)
        length = dur - i * 0.09
        bell = mix((osc("sine", f, length), 0.7), (osc("sine", f * 2.01, length), 0.25),
                   (osc("sine", f * 3.0, length), 0.1))
        bell = shape(bell, lambda t: 0.8 + 0.2 * math.sin(TAU * 9 * t))  # shimmer
        parts.append((env(bell, 0.004, decay=0.35, sustain=0.0, release=0.15), 1.0, i * 0.09))
    sparkle = env(bandpass(noise(dur, 81), 7000, q=4), 0.05, decay=0.3, sustain=0.0, release=0.2)
    parts.append((sparkle, 0.25))
    return finish(mix(*parts))


def sfx_door():
    dur = 0.55
    boom = env(osc("sine", sweep(75, 38, 0.7), dur), 0.02, decay=0.18, sustain=0.0, release=0.1)
    air = lowpass(noise(dur, 91), lambda t: 600 * math.sin(math.pi * t) + 80)
    air = shape(air, lambda t: math.sin(math.pi * t))
    return finish(mix((boom, 1.0), (air, 0.9)))


def sfx_menu_move():
    tick = env(osc("square", 1800, 0.04, duty=0.5), 0.001, decay=0.008, sustain=0.0)
    return finish(lowpass(tick, 5000))


def sfx_menu_select():
    a = env(osc("square", 880, 0.07, duty=0.25), 0.001, decay=0.04, sustain=0.2, release=0.01)
    b = env(osc("square", 1320, 0.1, duty=0.25), 0.001, decay=0.05, sustain=0.2, release=0.03)
    return finish(lowpass(mix((a, 1.0), (b, 1.0, 0.06)), 5000))


def sfx_boss_roar():
    dur = 1.25
    rng = random.Random(101)
    jitter = [rng.uniform(-1, 1) for _ in range(64)]

    def f(t):
        j = jitter[int(t * 63)]
        contour = 62 + 20 * math.sin(math.pi * min(1, t * 1.4))
        return contour + 6 * j
    growl = osc("saw", f, dur)
    growl2 = osc("saw", lambda t: f(t) * 1.5 * 1.01, dur)
    rough = lowpass(noise(dur, 102), 90)
    rough = [0.6 + 4.0 * abs(x) for x in rough]   # amplitude roughness
    s = [(a + 0.5 * b) * r for a, b, r in zip(growl, growl2, rough)]
    s = mix((bandpass(s, lambda t: 380 + 260 * math.sin(math.pi * t), q=1.5), 1.0), (lowpass(s, 300), 0.8))
    s = shape(s, lambda t: min(1, t * 6) * (1 - t) ** 0.6)
    return finish(soft_clip(normalise(s, 1.0), 1.8))


def sfx_enemy_dash():
    """An enemy lunging: a short low swish with a rising grunt."""
    dur = 0.24
    swish = bandpass(noise(dur, 111), sweep(300, 1400, 0.7), q=1.4)
    swish = shape(swish, lambda t: math.sin(math.pi * t) ** 1.2)
    grunt_ = env(lowpass(osc("square", sweep(200, 320), 0.12, duty=0.4), 1600), 0.003, decay=0.04, sustain=0.0)
    return finish(mix((swish, 1.0), (grunt_, 0.45)))


def sfx_enemy_bump():
    """A soft thud when an enemy runs into something: no click, little high end."""
    thud = env(osc("sine", sweep(95, 48, 0.6), 0.14), 0.004, decay=0.035, sustain=0.0)
    body = env(lowpass(noise(0.1, 112), 380), 0.003, decay=0.02, sustain=0.0)
    return finish(mix((thud, 1.0), (body, 0.5)))


def tinkles(dur, seed, count, lo=2200, hi=4200):
    """Glassy pings scattered over the first half of a sound."""
    rng = random.Random(seed)
    parts = []
    for _ in range(count):
        f = rng.uniform(lo, hi)
        ping = env(osc("sine", f, 0.12), 0.001, decay=0.03, sustain=0.0)
        parts.append((ping, rng.uniform(0.3, 0.7), rng.uniform(0.0, dur * 0.5)))
    return mix(*parts)


def sfx_stalagmite_break():
    """Stone snapping with crystal pings: brighter and shorter than a rock."""
    stone = crunch(0.5, 44, 2200, 120, grains=40, crackle_gain=0.5)
    return finish(mix((stone, 1.0), (tinkles(0.5, 45, 7), 0.35)))


def sfx_lock_open():
    """The gate bolt knocks back, the bars rattle up, a two-note chime."""
    clunk = env(osc("sine", sweep(180, 90), 0.14), 0.001, decay=0.04, sustain=0.0)
    parts = [(clunk, 1.0), (env(lowpass(noise(0.06, 121), 2500), 0.001, decay=0.01, sustain=0.0), 0.6)]
    for n in range(4):
        rattle = env(bandpass(noise(0.05, 122 + n), 2800 + 300 * n, q=4), 0.001, decay=0.012, sustain=0.0)
        parts.append((rattle, 0.5 - 0.08 * n, 0.1 + n * 0.055))
    for n, st in enumerate((10, 17)):  # G5 then D6
        f = note_freq(st)
        bell = mix((osc("sine", f, 0.45), 0.7), (osc("sine", f * 2.01, 0.45), 0.2))
        parts.append((env(bell, 0.003, decay=0.14, sustain=0.0, release=0.1), 0.45, 0.34 + n * 0.1))
    return finish(mix(*parts))


def murmur(seed, syllables):
    """A few mumbled syllables: a buzzy voice through two formant bands
    that jump between vowels, the pitch falling through the phrase."""
    rng = random.Random(seed)
    vowels = [(700, 1200), (400, 2000), (500, 900), (350, 1600), (600, 1700)]
    base = rng.uniform(125, 160)
    parts = []
    at = 0.0
    for n in range(syllables):
        dur = rng.uniform(0.08, 0.15)
        f0 = base * (1.12 - 0.1 * n / max(1, syllables - 1)) * rng.uniform(0.95, 1.05)
        buzz = osc("saw", sweep(f0 * 1.04, f0 * 0.96), dur)
        f1, f2 = rng.choice(vowels)
        voiced = mix((bandpass(buzz, f1, q=3.0), 1.0), (bandpass(buzz, f2, q=4.0), 0.5))
        breath = bandpass(noise(dur, seed * 10 + n), 1800, q=1.5)
        syl = mix((voiced, 1.0), (breath, 0.08))
        parts.append((env(syl, 0.015, release=0.035), 1.0, at))
        at += dur + rng.uniform(0.01, 0.05)
    return finish(lowpass(mix(*parts), 3500))


def sfx_npc_murmur1():
    return murmur(131, 3)


def sfx_npc_murmur2():
    return murmur(132, 4)


def sfx_npc_murmur3():
    return murmur(133, 2)


def sfx_clink():
    """The sword glancing off stone it cannot hurt: a bright, inharmonic ting over a dull knock."""
    dur = 0.32
    partials = [(2150, 1.0), (3380, 0.55), (4730, 0.35), (6020, 0.2)]
    parts = []
    for f, g in partials:
        ring = env(osc("sine", f, dur), 0.0005, decay=0.05 / (f / 2150) ** 0.6, sustain=0.0)
        parts.append((ring, g))
    scrape = env(bandpass(noise(0.04, 161), 5200, q=2), 0.0005, decay=0.008, sustain=0.0)
    knock = env(osc("sine", sweep(210, 130), 0.08), 0.001, decay=0.02, sustain=0.0)
    parts += [(scrape, 0.6), (knock, 0.5)]
    return finish(mix(*parts))


SOUND_FUNCS = [
    ("swing1", sfx_swing1), ("swing2", sfx_swing2), ("roll", sfx_roll),
    ("hurt1", sfx_hurt1), ("hurt2", sfx_hurt2), ("death", sfx_death), ("heart", sfx_heart),
    ("statue_break", sfx_statue_break), ("rock_break", sfx_rock_break), ("rock_hit", sfx_rock_hit),
    ("enemy_hit", sfx_enemy_hit), ("enemy_death", sfx_enemy_death), ("spit", sfx_spit),
    ("shoot", sfx_shoot), ("laser", sfx_laser), ("spikeball_hit", sfx_spikeball_hit),
    ("checkpoint", sfx_checkpoint), ("door", sfx_door), ("menu_move", sfx_menu_move),
    ("menu_select", sfx_menu_select), ("boss_roar", sfx_boss_roar),
    ("enemy_dash", sfx_enemy_dash), ("enemy_bump", sfx_enemy_bump),
    ("stalagmite_break", sfx_stalagmite_break), ("lock_open", sfx_lock_open),
    ("npc_murmur1", sfx_npc_murmur1), ("npc_murmur2", sfx_npc_murmur2), ("npc_murmur3", sfx_npc_murmur3),
    ("clink", sfx_clink),
]


# --------------------------------------------------------------------------
# Music: notes are written into a circular buffer, so tails that run past
# the end wrap round to the start and the loop point is seamless.
# --------------------------------------------------------------------------
class Loop:
    def __init__(self, seconds):
        self.n = n_samples(seconds)
        self.buf = [0.0] * self.n

    def add(self, sig, at, gain=1.0):
        start = n_samples(at)
        n = self.n
        for i, x in enumerate(sig):
            self.buf[(start + i) % n] += x * gain

    def echo(self, delay, feedback, passes=7, tone=2500):
        """Circular feedback delay (wraps round the loop point)."""
        d = n_samples(delay)
        dry = self.buf
        wet = dry
        for _ in range(passes):
            shifted = wet[-d:] + wet[:-d]
            shifted = lowpass_loop(shifted, tone)
            wet = [x + feedback * s for x, s in zip(dry, shifted)]
        self.buf = wet


def voice(kind, freq, dur, attack, release, decay=None, sustain=1.0, vibrato=0.0):
    f = freq if not vibrato else (lambda t, f0=freq: f0 * (1 + vibrato * math.sin(TAU * 5 * t * dur)))
    s = osc(kind, f, dur)
    return env(s, attack, decay=decay, sustain=sustain, release=release)


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


CHORDS = {  # MIDI notes, root first
    "Am": [57, 60, 64], "F": [53, 57, 60], "C": [48, 52, 55], "G": [55, 59, 62],
    "Em": [52, 55, 59], "Dm": [50, 53, 57], "Bb": [46, 50, 53], "E": [52, 56, 59],
    "D": [50, 54, 57], "B": [47, 51, 54],
}


def render_song(seconds, bar, chords, arp_step, arp_pattern, melody=None, drips=0, seed=1,
                pad_kind="tri", bright=1.0, drums=None):
    song = Loop(seconds)
    rng = random.Random(seed)
    for b, name in enumerate(chords):
        t0 = b * bar
        notes = CHORDS[name]
        # soft pad: chord tones, slow swell, release overlapping the next bar
        for m in notes:
            pad = voice(pad_kind, midi(m), bar + 0.8, attack=0.9, release=1.0, vibrato=0.002)
            song.add(lowpass(pad, 1400 * bright), t0, 0.11)
        # bass: root an octave down, sine
        bass = voice("sine", midi(notes[0] - 12), bar, attack=0.05, release=0.6, decay=1.2, sustain=0.5)
        song.add(bass, t0, 0.32)
        # arpeggio: plucked sines walking the chord upward
        steps = int(round(bar / arp_step))
        tones = [notes[0] + 12, notes[1] + 12, notes[2] + 12, notes[0] + 24]
        for s in range(steps):
            idx = arp_pattern[s % len(arp_pattern)]
            if idx is None:
                continue
            m = tones[idx]
            pl = mix((osc("sine", midi(m), 0.9), 0.8), (osc("tri", midi(m) * 2, 0.9), 0.12))
            pl = env(pl, 0.004, decay=0.22, sustain=0.0, release=0.3)
            song.add(pl, t0 + s * arp_step, 0.13)
    if melody:
        for (start, length, m) in melody:
            lead = voice("tri", midi(m), length + 0.2, attack=0.03, release=0.25, decay=0.6,
                         sustain=0.5, vibrato=0.004)
            song.add(lowpass(lead, 2200), start, 0.14)
    # water drips: tiny rising blips scattered through the loop
    for _ in range(drips):
        at = rng.uniform(0, seconds)
        f0 = rng.uniform(1400, 2200)
        drip = env(osc("sine", sweep(f0, f0 * 1.8, 0.5), 0.07), 0.001, decay=0.02, sustain=0.0)
        song.add(drip, at, 0.06)
    song.echo(arp_step * 3, 0.38)
    if drums:
        drums(song)  # after the echo, so the beat stays tight
    return normalise(song.buf)


def kick():
    return env(osc("sine", sweep(130, 42, 0.5), 0.28), 0.002, decay=0.07, sustain=0.0, release=0.05)


def snare(seed):
    crack = env(bandpass(noise(0.2, seed), 1900, q=1.2), 0.001, decay=0.05, sustain=0.0, release=0.04)
    tone = env(osc("tri", sweep(210, 160), 0.1), 0.001, decay=0.03, sustain=0.0)
    return mix((crack, 1.0), (tone, 0.5))


def hat(seed):
    return env(highpass(noise(0.04, seed), 5000), 0.001, decay=0.01, sustain=0.0)


def boss_drums(seconds, beat):
    """Kick on every beat, snare on the off beats, hats on the eighths;
    written into the loop, so the last hits ring into the first bar."""
    def add(song):
        k, sn = kick(), snare(141)
        beats = int(round(seconds / beat))
        for b in range(beats):
            song.add(k, b * beat, 0.55)
            if b % 2 == 1:
                song.add(sn, b * beat, 0.32)
            for half in (0, 1):
                song.add(hat(150 + (2 * b + half) % 7), b * beat + half * beat / 2, 0.10 if half else 0.14)
    return add


def music_cave_theme():
    # 8 bars of 3 s = 24 s; calm A minor
    chords = ["Am", "F", "C", "G", "Am", "F", "Em", "E"]
    pattern = [0, 1, 2, 3, 2, 1, 0, None]
    return render_song(24.0, 3.0, chords, 0.375, pattern, drips=9, seed=7, bright=0.8)


def music_title_theme():
    # 4 bars of 4 s = 16 s; D minor with a slow melody on top
    chords = ["Dm", "Bb", "F", "C"]
    pattern = [0, 2, 1, 3, 2, 1, 3, 2]
    mel = [(0.0, 1.5, 69), (1.5, 0.5, 72), (2.0, 2.0, 74),
           (4.0, 1.5, 74), (5.5, 0.5, 72), (6.0, 2.0, 70),
           (8.0, 1.0, 69), (9.0, 1.0, 72), (10.0, 2.0, 77),
           (12.0, 1.5, 76), (13.5, 0.5, 74), (14.0, 1.6, 72)]
    return render_song(16.0, 4.0, chords, 0.25, pattern, melody=mel, drips=4, seed=9, bright=1.0)


def music_boss_theme():
    # 8 bars of 2 s = 16 s at 120 bpm; E minor, driving, with a beat
    chords = ["Em", "C", "Am", "B", "Em", "C", "D", "B"]
    pattern = [0, 1, 2, 1, 3, 1, 2, 1]
    mel = [(0.0, 0.75, 64), (0.75, 0.25, 67), (1.0, 1.0, 71),
           (2.0, 0.75, 72), (2.75, 0.25, 71), (3.0, 1.0, 67),
           (4.0, 1.5, 69), (5.5, 0.5, 72), (6.0, 2.0, 71),
           (8.0, 0.75, 64), (8.75, 0.25, 67), (9.0, 1.0, 71),
           (10.0, 0.75, 72), (10.75, 0.25, 74), (11.0, 1.0, 76),
           (12.0, 1.5, 74), (13.5, 0.5, 72), (14.0, 1.8, 71)]
    return render_song(16.0, 2.0, chords, 0.125, pattern, melody=mel, seed=11, pad_kind="saw",
                       bright=0.7, drums=boss_drums(16.0, 0.5))


MUSIC_FUNCS = [("cave_theme", music_cave_theme), ("title_theme", music_title_theme),
               ("boss_theme", music_boss_theme)]


def main():
    for name, fn in SOUND_FUNCS:
        write_wav(os.path.join(SOUNDS, name + ".wav"), fn())
    for name, fn in MUSIC_FUNCS:
        write_wav(os.path.join(MUSIC, name + ".wav"), fn())
    print("wrote %d sounds and %d music loops" % (len(SOUND_FUNCS), len(MUSIC_FUNCS)))


if __name__ == "__main__":
    main()
