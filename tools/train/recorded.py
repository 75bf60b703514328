"""Recorded-instrument material: MIDI parts of our own, played by sampled guitars and basses of a
General MIDI soundfont through FluidSynth at the networks' training rate (96 kHz).

Every part is one (kind, program, take) recipe. The split into training, validation and held-out
test is by take, so the validation and test sets hold whole parts that training never heard:
takes 0-3 train, take 4 validates, take 5 is the held-out test.

Rendered parts are cached in the work folder (never in the repository).
"""

import os
import struct
import subprocess
import tempfile

import warnings

import numpy as np
from scipy import signal
from scipy.io import wavfile

import network

RATE = network.SAMPLE_RATE
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS_PER_SECOND = 960  # 480 ticks per quarter at the default 120 bpm

# General MIDI programs, 0-based as they stand in the MIDI bytes.
GUITARS = {"nylon": 24, "steel": 25, "jazz": 26, "clean": 27, "muted": 28}
BASSES = {"finger_bass": 33, "pick_bass": 34}
GUITAR_LOW, GUITAR_HIGH = 40, 88  # E2 (82 Hz) .. E6 (1319 Hz)
BASS_LOW, BASS_HIGH = 28, 55      # E1 (41 Hz) .. G3 (196 Hz)
TAKES = {"train": (0, 1, 2, 3), "validation": (4,), "test": (5,)}
PART_SECONDS = 4.0

# Open strings of a guitar in standard tuning and chord grips as frets per string (None: muted).
OPEN_STRINGS = (40, 45, 50, 55, 59, 64)
OPEN_CHORDS = [
    (None, 3, 2, 0, 1, 0),     # C
    (3, 2, 0, 0, 0, 3),        # G
    (None, None, 0, 2, 3, 2),  # D
    (0, 2, 2, 0, 0, 0),        # Em
    (None, 0, 2, 2, 1, 0),     # Am
    (0, 2, 2, 1, 0, 0),        # E
]
BARRE_SHAPES = [(0, 2, 2, 1, 0, 0), (0, 2, 2, 0, 0, 0), (None, 0, 2, 2, 2, 0), (None, 0, 2, 2, 1, 0)]


def _vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_file(program, notes, bends=()):
    """A format-0 Standard MIDI File on channel 0: notes are (start s, length s, key, velocity),
    bends are (time s, semitones within +-2)."""
    events = [(0, 0, bytes([0xC0, program]))]
    for start, length, key, velocity in notes:
        on = int(round(start * TICKS_PER_SECOND))
        off = max(on + 1, int(round((start + length) * TICKS_PER_SECOND)))
        events.append((on, 2, bytes([0x90, int(key), int(velocity)])))
        events.append((off, 1, bytes([0x80, int(key), 0])))
    for time, semitones in bends:
        value = int(np.clip(8192 + semitones / 2.0 * 8191, 0, 16383))
        events.append((int(round(time * TICKS_PER_SECOND)), 0, bytes([0xE0, value & 0x7F, value >> 7])))
    events.sort(key=lambda e: (e[0], e[1]))
    track, now = bytearray(), 0
    for tick, _, data in events:
        track += _vlq(tick - now) + data
        now = tick
    track += _vlq(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track


def _velocity(rng, low=60, high=120):
    return int(rng.integers(low, high + 1))


def part_single_notes(rng, low, high):
    """Single notes left to ring out: long decays over the whole range."""
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.5:
        length = rng.uniform(0.8, 2.0)
        notes.append((t, length, rng.integers(low, high + 1), _velocity(rng, 40, 127)))
        t += length + rng.uniform(0.0, 0.2)
    return notes, []


def part_melody(rng, low, high):
    """A melody on a scale: runs and leaps in eighths and sixteenths."""
    scale = np.array([0, 2, 3, 5, 7, 9, 10])
    root = rng.integers(low, low + 12)
    keys = sorted(k for k in range(low, high + 1) if (k - root) % 12 in scale)
    index = rng.integers(len(keys) // 3, 2 * len(keys) // 3)
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.3:
        step = rng.choice([0.125, 0.25, 0.25, 0.375])
        index = int(np.clip(index + rng.choice([-2, -1, -1, 1, 1, 2, 4, -4]), 0, len(keys) - 1))
        notes.append((t, step * rng.uniform(0.8, 1.0), keys[index], _velocity(rng)))
        t += step
    return notes, []


def _grip_keys(grip, fret):
    return [OPEN_STRINGS[s] + fret + f for s, f in enumerate(grip) if f is not None]


def _strum(rng, keys, start, length, down):
    notes = []
    spread = rng.uniform(0.008, 0.03)
    order = keys if down else list(reversed(keys))
    for i, key in enumerate(order):
        notes.append((start + i * spread, length - i * spread, key, _velocity(rng, 70, 120)))
    return notes


def part_open_chords(rng, low, high):
    """Strummed open chords, down and up strokes."""
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.5:
        grip = OPEN_CHORDS[rng.integers(len(OPEN_CHORDS))]
        length = rng.choice([0.5, 1.0, 2.0])
        notes += _strum(rng, _grip_keys(grip, 0), t, length, rng.random() < 0.7)
        t += length
    return notes, []


def part_barre_chords(rng, low, high):
    """Barre chords up the neck, strummed in a rhythm."""
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.5:
        grip = BARRE_SHAPES[rng.integers(len(BARRE_SHAPES))]
        fret = int(rng.integers(1, 10))
        for _ in range(int(rng.integers(2, 5))):
            length = rng.choice([0.25, 0.5])
            notes += _strum(rng, _grip_keys(grip, fret), t, length * 0.9, rng.random() < 0.6)
            t += length
    return notes, []


def part_palm_muted(rng, low, high):
    """A palm-muted riff on the low strings: short eighths and sixteenths, accents, power chords."""
    root = int(rng.integers(low, low + 8))
    step = 60.0 / rng.uniform(100, 180) / 2
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.3:
        key = root + int(rng.choice([0, 0, 0, 3, 5, 7]))
        length = step * rng.uniform(0.25, 0.6)
        notes.append((t, length, key, _velocity(rng, 70, 127)))
        if rng.random() < 0.3:
            notes.append((t, length, key + 7, _velocity(rng, 70, 127)))
        t += step * rng.choice([1, 1, 0.5])
    return notes, []


def part_double_stops(rng, low, high):
    """Two notes at once: thirds, fourths, fifths and sixths."""
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.4:
        key = int(rng.integers(low + 5, high - 9))
        length = rng.choice([0.25, 0.5, 1.0])
        velocity = _velocity(rng)
        for interval in (0, int(rng.choice([3, 4, 5, 7, 8, 9]))):
            notes.append((t, length * 0.95, key + interval, velocity))
        t += length
    return notes, []


def part_slides(rng, low, high):
    """Slides and bends: held notes moved by the pitch wheel (the soundfont's +-2 semitones)."""
    notes, bends, t = [], [], 0.0
    while t < PART_SECONDS - 0.6:
        length = rng.uniform(0.6, 1.4)
        notes.append((t, length, int(rng.integers(low, high - 2)), _velocity(rng)))
        target = rng.choice([-2.0, -1.0, 1.0, 2.0])
        moves = int(rng.integers(8, 24))
        for k in range(moves + 1):
            shape = np.sin(0.5 * np.pi * k / moves) ** 2
            bends.append((t + 0.1 + k * (length * 0.6) / moves, target * shape))
        bends.append((t + length + 0.01, 0.0))
        t += length + 0.02
    return notes, bends


def part_bass_line(rng, low, high):
    """A bass line: roots, fifths and octaves in eighths, down to E1."""
    root = int(rng.integers(low, low + 7))
    step = 60.0 / rng.uniform(80, 140) / 2
    notes, t = [], 0.0
    while t < PART_SECONDS - 0.3:
        key = min(high, root + int(rng.choice([0, 0, 7, 12, 10, 5, -12 if root - 12 >= low else 0])))
        length = step * rng.choice([0.5, 0.9, 1.9])
        notes.append((t, length, key, _velocity(rng, 60, 127)))
        t += step * rng.choice([1, 1, 2])
    return notes, []


GUITAR_PARTS = {
    "single_notes": part_single_notes,
    "melody": part_melody,
    "open_chords": part_open_chords,
    "barre_chords": part_barre_chords,
    "palm_muted": part_palm_muted,
    "double_stops": part_double_stops,
    "slides": part_slides,
}
BASS_PARTS = {"bass_line": part_bass_line, "single_notes": part_single_notes, "slides": part_slides}


def recipes(split):
    """Every (instrument, kind, program, take) of a split, in a fixed order."""
    out = []
    for take in TAKES[split]:
        for instrument, program in GUITARS.items():
            for kind in GUITAR_PARTS:
                out.append((instrument, kind, program, take))
        for instrument, program in BASSES.items():
            for kind in BASS_PARTS:
                out.append((instrument, kind, program, take))
    return out


def faded(x, ms=20.0):
    n = min(len(x) // 2, int(RATE * ms / 1000))
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, n))
    x[:n] *= ramp
    x[-n:] *= ramp[::-1]
    return x


def render_part(recipe, cache_dir):
    """One part as float32 at 96 kHz: rendered dry (no reverb or chorus), summed to mono, DC and
    sub-sonic rumble removed (10 Hz high-pass), faded in and out and normalised to a peak of 1."""
    instrument, kind, program, take = recipe
    path = os.path.join(cache_dir, f"{instrument}-{kind}-{take}.npy")
    if os.path.exists(path):
        return np.load(path)
    is_bass = instrument in BASSES
    rng = np.random.default_rng([program, take, sorted(GUITAR_PARTS).index(kind) if kind in GUITAR_PARTS else 99])
    generate = (BASS_PARTS if is_bass else GUITAR_PARTS)[kind]
    notes, bends = generate(rng, *(BASS_LOW, BASS_HIGH) if is_bass else (GUITAR_LOW, GUITAR_HIGH))
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "part.mid"), os.path.join(tmp, "part.wav")
        with open(mid, "wb") as f:
            f.write(midi_file(program, notes, bends))
        subprocess.run(["fluidsynth", "-ni", "-R", "0", "-C", "0", "-O", "float", "-r", str(RATE), "-F", wav,
                        SOUNDFONT, mid], check=True, capture_output=True)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", wavfile.WavFileWarning)  # FluidSynth's LIST chunk
            _, audio = wavfile.read(wav)
    x = np.asarray(audio, dtype=np.float64)
    x = x.mean(axis=1) if x.ndim == 2 else x
    x = x[: int((PART_SECONDS + 1.0) * RATE)]
    b, a = signal.butter(2, 10.0 / (RATE / 2), "high")
    x = faded(signal.lfilter(b, a, x))
    peak = np.max(np.abs(x))
    x = (x / peak if peak > 0 else x).astype(np.float32)
    os.makedirs(cache_dir, exist_ok=True)
    np.save(path, x)
    return x


def parts(split, cache_dir):
    """[(recipe, audio)] of a split."""
    return [(r, render_part(r, cache_dir)) for r in recipes(split)]


# The excerpt the fidelity test plays: the first seconds of held-out parts of every family
# (strummed, jazz and muted guitar, a melody, finger and pick bass lines).
EXCERPT_PARTS = [("clean", "open_chords"), ("jazz", "double_stops"), ("muted", "palm_muted"),
                 ("steel", "melody"), ("finger_bass", "bass_line"), ("pick_bass", "bass_line")]
EXCERPT_SECONDS = 1.5


def write_excerpt(path, cache_dir):
    """Writes the excerpt as raw float32 at 96 kHz, with a line per part in path + ".parts"."""
    by_name = {(r[0], r[1]): r for r in recipes("test")}
    pieces = [faded(render_part(by_name[name], cache_dir)[: int(EXCERPT_SECONDS * RATE)].copy())
              for name in EXCERPT_PARTS]
    np.concatenate(pieces).astype(np.float32).tofile(path)
    with open(path + ".parts", "w") as f:
        f.writelines(f"{instrument} {kind} {len(piece)}\n" for (instrument, kind), piece in zip(EXCERPT_PARTS, pieces))


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser(description="Writes the recorded-instrument excerpt of the fidelity test.")
    parser.add_argument("output", help="raw float32 file at 96 kHz")
    parser.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "vor38-recorded"))
    args = parser.parse_args()
    write_excerpt(args.output, args.cache)
