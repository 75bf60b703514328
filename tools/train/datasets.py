"""Input/target pairs for training, validation and the held-out test, cached per model."""

import os

import numpy as np

import circuits
import material
import recorded

TRAIN_SEED = 1101
VALIDATION_SEED = 2202
TEST_SEED = 3303  # held out: used only by the final evaluation and the report
FIDELITY_LEVELS = [0.1, 0.3, 0.6, 1.0]
VALIDATION_LEVELS = [0.01] + FIDELITY_LEVELS


RECORDED_TRAIN_SECONDS = 3.0       # of each recorded training part
RECORDED_VALIDATION_SECONDS = 1.5  # of each recorded validation part


def recorded_cache(cache_dir):
    """Rendered parts do not depend on the model: one cache beside the models' work folders."""
    return os.path.join(os.path.dirname(os.path.abspath(cache_dir)), "recorded")


def training_pair(name, profile, seconds, cache_dir, with_recorded=True):
    """Synthesised material followed by the recorded training parts, each part at its own drive
    level drawn as the synthesised segments' are; targets from the circuit."""
    tag = "mixed" if with_recorded else "synthetic"
    path = os.path.join(cache_dir, f"train-{tag}-{profile}-{seconds:g}s-{TRAIN_SEED}.npz")
    if os.path.exists(path):
        data = np.load(path)
        if data["name"] == name:
            return data["x"], data["y"]
    x, _ = material.synthesise(seconds, TRAIN_SEED, profile)
    if with_recorded:
        rng = np.random.default_rng(TRAIN_SEED)
        played = [material.draw_level(rng, profile)
                  * recorded.faded(audio[: int(RECORDED_TRAIN_SECONDS * material.RATE)].copy())
                  for _, audio in recorded.parts("train", recorded_cache(cache_dir))]
        rec = np.concatenate(played)
        rec += material.NOISE_FLOOR * rng.standard_normal(len(rec))
        x = np.concatenate([x, rec.astype(np.float32)])
    y = circuits.render(name, x)
    os.makedirs(cache_dir, exist_ok=True)
    np.savez(path, x=x, y=y, name=name)
    return x, y


def recorded_at_levels(name, split, seconds_per_part, levels, cache_dir):
    """The split's recorded parts (each cut to seconds_per_part, faded) played at each level:
    (inputs, targets, recipes) with rows per level and part."""
    xs, recipes = [], []
    for recipe, audio in recorded.parts(split, recorded_cache(cache_dir)):
        part = recorded.faded(audio[: int(seconds_per_part * material.RATE)].copy())
        for level in levels:
            xs.append((level * part).astype(np.float32))
            recipes.append((recipe, level))
    return np.stack(xs), np.stack([circuits.render(name, x) for x in xs]), recipes


def phrase_at_levels(name, seed, seconds, levels):
    """One guitar phrase played at each level: (levels, inputs, targets) with rows per level."""
    phrase = material.guitar_phrase(seconds, seed)
    xs = np.stack([level * phrase for level in levels]).astype(np.float32)
    ys = np.stack([circuits.render(name, x) for x in xs])
    return xs, ys


def esr(target, prediction):
    """Error-to-signal ratio: sum of squared error over sum of squared target."""
    target = np.asarray(target, dtype=np.float64)
    prediction = np.asarray(prediction, dtype=np.float64)
    return float(np.sum((target - prediction) ** 2) / max(np.sum(target ** 2), 1e-30))
