"""Input/target pairs for training, validation and the held-out test, cached per model."""

import os

import numpy as np

import circuits
import material

TRAIN_SEED = 1101
VALIDATION_SEED = 2202
TEST_SEED = 3303  # held out: used only by the final evaluation and the report
FIDELITY_LEVELS = [0.1, 0.3, 0.6, 1.0]
VALIDATION_LEVELS = [0.01] + FIDELITY_LEVELS


def training_pair(name, profile, seconds, cache_dir):
    path = os.path.join(cache_dir, f"train-{profile}-{seconds:g}s-{TRAIN_SEED}.npz")
    if os.path.exists(path):
        data = np.load(path)
        if data["name"] == name:
            return data["x"], data["y"]
    x, _ = material.synthesise(seconds, TRAIN_SEED, profile)
    y = circuits.render(name, x)
    os.makedirs(cache_dir, exist_ok=True)
    np.savez(path, x=x, y=y, name=name)
    return x, y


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
