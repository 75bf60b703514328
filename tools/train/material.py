"""Synthesised guitar-like material at 96 kHz: the input side of the training pairs.

Every segment is normalised to a peak of 1.0 and then scaled by a drive level, because the model
input is the guitar signal after the plug-in's drive gain (0..1, full scale 1.0).
"""

import numpy as np
from scipy import signal

import network

RATE = network.SAMPLE_RATE
LOWEST_MIDI = 40   # E2, 82.4 Hz
HIGHEST_MIDI = 76  # E5, 659 Hz
NOISE_FLOOR = 1e-5

# Chord shapes as semitone offsets from the root (open-position voicings, low to high).
CHORD_SHAPES = [
    (0, 7, 12, 16, 19, 24),  # major, E shape
    (0, 7, 12, 15, 19, 24),  # minor, E shape
    (0, 7, 12),              # power chord
    (0, 4, 7, 12, 16),       # major, A shape
    (0, 7, 10, 16, 19),      # dominant seventh
    (0, 7, 10, 15, 19),      # minor seventh
]


def midi_to_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _fade(x, ms=2.0):
    n = min(len(x) // 2, int(RATE * ms / 1000))
    if n > 0:
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, n))
        x[:n] *= ramp
        x[-n:] *= ramp[::-1]
    return x


def pluck(rng, freq, seconds, decay_s, brightness, position):
    """Karplus-Strong string (Jaffe and Smith, "Extensions of the Karplus-Strong plucked-string
    algorithm", CMJ 1983): a noise burst circulating through a delay line, a two-point averaging
    loss filter with gain for the decay time, and a first-order all-pass for fine tuning. The burst
    is low-passed by the pick's brightness and comb-filtered by the picking position."""
    n = int(seconds * RATE)
    period = RATE / freq
    delay = int(np.floor(period - 0.5))
    frac = period - 0.5 - delay
    c = (1.0 - frac) / (1.0 + frac)
    loop_gain = 10.0 ** (-3.0 / (decay_s * freq))  # -60 dB after decay_s seconds
    burst = rng.uniform(-1.0, 1.0, delay)
    b, a = signal.butter(1, min(0.99, brightness * 2.0 * freq * 12 / RATE))
    burst = signal.lfilter(b, a, burst)
    comb = max(1, int(position * delay))
    burst[comb:] -= burst[:-comb].copy()
    excitation = np.zeros(n)
    excitation[: min(n, delay)] = burst[: min(n, delay)]
    # y = x + g/2 (1 + z^-1) A(z) z^-delay y, A(z) = (c + z^-1) / (1 + c z^-1)
    den = np.zeros(delay + 3)
    den[0], den[1] = 1.0, c
    den[delay] -= 0.5 * loop_gain * c
    den[delay + 1] -= 0.5 * loop_gain * (1.0 + c)
    den[delay + 2] -= 0.5 * loop_gain
    y = signal.lfilter([1.0, c], den, excitation)
    # Pickup and cable: a gentle resonant low-pass around 4-6 kHz.
    b, a = signal.butter(2, rng.uniform(4000, 6500) / (RATE / 2))
    return signal.lfilter(b, a, y)


def _normalise(x):
    peak = np.max(np.abs(x))
    return x / peak if peak > 0 else x


def seg_pluck(rng):
    note = rng.integers(LOWEST_MIDI, HIGHEST_MIDI + 1)
    seconds = rng.uniform(0.4, 2.5)
    return pluck(rng, midi_to_hz(note), seconds, rng.uniform(0.5, 4.0), rng.uniform(0.3, 1.0),
                 rng.uniform(0.1, 0.4))


def seg_low_sustain(rng):
    """Loud sustained low notes: the error that low-frequency-blind losses leave behind."""
    note = rng.integers(LOWEST_MIDI, LOWEST_MIDI + 15)
    return pluck(rng, midi_to_hz(note), rng.uniform(1.5, 3.0), rng.uniform(4.0, 8.0),
                 rng.uniform(0.4, 1.0), rng.uniform(0.1, 0.3))


def seg_chord(rng):
    root = rng.integers(LOWEST_MIDI, LOWEST_MIDI + 12)
    shape = CHORD_SHAPES[rng.integers(len(CHORD_SHAPES))]
    seconds = rng.uniform(0.8, 2.5)
    n = int(seconds * RATE)
    out = np.zeros(n)
    strum = rng.uniform(0.005, 0.03) * rng.choice([-1, 1])
    decay = rng.uniform(1.0, 4.0)
    for i, offset in enumerate(shape):
        start = int(abs(strum) * RATE * (i if strum > 0 else len(shape) - 1 - i))
        note = pluck(rng, midi_to_hz(root + offset), seconds, decay, rng.uniform(0.4, 1.0),
                     rng.uniform(0.1, 0.4))
        out[start:] += rng.uniform(0.6, 1.0) * note[: n - start]
    return out


def seg_palm_mute(rng):
    """Short damped notes on the low strings, played in eighths."""
    bpm = rng.uniform(90, 180)
    step = int(RATE * 30.0 / bpm)
    count = rng.integers(4, 12)
    out = np.zeros(step * count + RATE // 10)
    root = rng.integers(LOWEST_MIDI, LOWEST_MIDI + 10)
    for k in range(count):
        note = root + rng.choice([0, 0, 0, 7, 12, 5])
        hit = pluck(rng, midi_to_hz(note), step / RATE + 0.1, rng.uniform(0.08, 0.25),
                    rng.uniform(0.2, 0.6), rng.uniform(0.1, 0.3))
        out[k * step: k * step + len(hit)] += rng.uniform(0.5, 1.0) * hit
    return out


def seg_slide(rng):
    """Slides, bends and vibrato: a band-limited harmonic tone with a moving pitch."""
    seconds = rng.uniform(0.6, 2.0)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    start = rng.uniform(LOWEST_MIDI, HIGHEST_MIDI)
    kind = rng.integers(3)
    if kind == 0:  # slide to another note
        target = np.clip(start + rng.uniform(-7, 7), LOWEST_MIDI, HIGHEST_MIDI + 2)
        glide = np.clip((t - rng.uniform(0.05, 0.3)) / rng.uniform(0.05, 0.4), 0.0, 1.0)
        pitch = start + (target - start) * glide
    elif kind == 1:  # bend up and release
        bend = rng.uniform(1, 2)
        pitch = start + bend * np.sin(np.pi * np.clip(t / seconds, 0, 1)) ** 2
    else:  # vibrato
        pitch = start + rng.uniform(0.1, 0.5) * np.sin(2 * np.pi * rng.uniform(4, 7) * t)
    freq = midi_to_hz(pitch)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.zeros(n)
    rolloff = rng.uniform(0.8, 1.6)
    for k in range(1, 60):
        amp = (freq * k < 18000) / k ** rolloff
        tone += amp * np.sin(k * phase)
    envelope = np.exp(-t / rng.uniform(0.5, 3.0)) * np.minimum(1.0, t / 0.003)
    return tone * envelope


def seg_sweep(rng):
    """Logarithmic sine sweep 20 Hz - 20 kHz at constant amplitude."""
    seconds = rng.uniform(1.0, 3.0)
    t = np.arange(int(seconds * RATE)) / RATE
    f0, f1 = 20.0, 20000.0
    if rng.random() < 0.5:
        f0, f1 = f1, f0
    k = np.log(f1 / f0)
    return np.sin(2 * np.pi * f0 * seconds / k * (np.exp(t * k / seconds) - 1.0))


def seg_noise_burst(rng):
    """Band-limited noise bursts with a random band and envelope."""
    seconds = rng.uniform(0.2, 1.0)
    n = int(seconds * RATE)
    lo = 10 ** rng.uniform(np.log10(40), np.log10(4000))
    hi = min(lo * 10 ** rng.uniform(0.3, 1.5), 20000)
    b, a = signal.butter(2, [lo / (RATE / 2), hi / (RATE / 2)], btype="band")
    noise = signal.lfilter(b, a, rng.standard_normal(n))
    t = np.arange(n) / n
    return noise * np.sin(np.pi * t) ** rng.uniform(0.2, 2.0)


def seg_silence(rng):
    return np.zeros(int(rng.uniform(0.2, 0.8) * RATE))


SEGMENT_KINDS = {
    "pluck": (seg_pluck, 0.25),
    "chord": (seg_chord, 0.18),
    "palm_mute": (seg_palm_mute, 0.12),
    "slide": (seg_slide, 0.10),
    "low_sustain": (seg_low_sustain, 0.10),
    "sweep": (seg_sweep, 0.07),
    "noise_burst": (seg_noise_burst, 0.08),
    "silence": (seg_silence, 0.10),
}


def draw_level(rng, profile):
    """Drive level of one segment. Plenty of quiet material (down to 1e-4, log-spread) and, for the
    overdrive profile, extra material in the hard-clipping range."""
    u = rng.random()
    if u < 0.2:
        return 10 ** rng.uniform(-4, np.log10(0.05))
    if profile == "overdrive" and u < 0.55:
        return rng.uniform(0.6, 1.0)
    return rng.uniform(0.05, 1.0)


def synthesise(seconds, seed, profile="clean"):
    """Returns (signal, levels): the concatenated material and the drive level of each sample's
    segment, with a -100 dB noise floor everywhere."""
    rng = np.random.default_rng(seed)
    kinds = list(SEGMENT_KINDS)
    weights = np.array([SEGMENT_KINDS[k][1] for k in kinds])
    weights /= weights.sum()
    parts, levels, total = [], [], 0
    target = int(seconds * RATE)
    while total < target:
        kind = kinds[rng.choice(len(kinds), p=weights)]
        seg = _fade(_normalise(SEGMENT_KINDS[kind][0](rng)))
        level = draw_level(rng, profile) if kind != "silence" else 0.0
        parts.append(level * seg)
        levels.append(np.full(len(seg), level, dtype=np.float32))
        total += len(seg)
    x = np.concatenate(parts)[:target]
    x += NOISE_FLOOR * rng.standard_normal(len(x))
    return x.astype(np.float32), np.concatenate(levels)[:target]


def guitar_phrase(seconds, seed):
    """Guitar-like material only (plucks, chords, palm mutes, slides), normalised to a peak of
    1.0: what the fidelity measurement plays at fixed drive levels."""
    rng = np.random.default_rng(seed)
    kinds = [seg_pluck, seg_chord, seg_palm_mute, seg_slide, seg_low_sustain]
    parts, total = [], 0
    target = int(seconds * RATE)
    while total < target:
        seg = _fade(_normalise(kinds[rng.integers(len(kinds))](rng)))
        seg *= rng.uniform(0.5, 1.0)
        parts.append(seg)
        total += len(seg)
    x = np.concatenate(parts)[:target]
    return (x / np.max(np.abs(x))).astype(np.float32)
