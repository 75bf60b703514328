#!/usr/bin/env python3
"""Writes the four placeholder drive models (resources/models/*.json) until trained ones replace them.

Each file has the shape of a trained model (LSTM with one input and 40 units, dense 40 -> 1, PyTorch
state-dictionary names) and "placeholder": true in its "model_data". The weights are chosen, not
trained: with forget gates closed and input/output gates open, unit k holds
tanh(tanh(a_k x + b_k)); eight "saturator" units with a steep slope and eight "linear" units with a
shallow one, mixed by the dense layer, give output = x + y, a smooth soft clipper
(overdrive: stronger, clean: milder, zener: asymmetric). The remaining units and all recurrent
weights are small random values from a fixed seed, so the files are reproducible.

Usage: generate_placeholder_models.py [OUTPUT_DIR]   (default: resources/models of this repository)
"""

import json
import random
import struct
import sys
from pathlib import Path

UNITS = 40
GATES = 4 * UNITS
SEED = 38

# name, model index, saturator slope, saturator mix, saturator offset (asymmetry)
MODELS = [
    ("overdrive.json", 0, 2.5, 0.6, 0.0),
    ("clean.json", 1, 1.2, 0.3, 0.0),
    ("overdrive_zener.json", 2, 2.5, 0.6, 0.4),
    ("clean_zener.json", 3, 1.2, 0.3, 0.4),
]

SATURATORS = range(0, 8)
LINEARS = range(8, 16)
LINEAR_SLOPE = 0.25
LINEAR_MIX = -2.4  # cancels most of the skip connection: x (1 - 0.6) + saturators
GATE_OPEN = 6.0  # sigmoid(6) = 0.9975


def f32(value):
    """Rounds to single precision, so the text holds exactly what the plug-in loads."""
    return struct.unpack("f", struct.pack("f", value))[0]


def model(index, slope, mix, offset):
    rng = random.Random(SEED * 100 + index)
    small = lambda scale: f32(rng.uniform(-scale, scale))

    weight_ih = [[small(0.05)] for _ in range(GATES)]
    weight_hh = [[small(0.02) for _ in range(UNITS)] for _ in range(GATES)]
    bias = [small(0.05) for _ in range(GATES)]
    lin_weight = [small(0.01) for _ in range(UNITS)]

    for k in list(SATURATORS) + list(LINEARS):
        is_saturator = k in SATURATORS
        bias[k] = GATE_OPEN  # input gate open
        bias[UNITS + k] = -GATE_OPEN  # forget gate closed: no memory
        bias[3 * UNITS + k] = GATE_OPEN  # output gate open
        weight_ih[2 * UNITS + k] = [f32(slope if is_saturator else LINEAR_SLOPE)]
        bias[2 * UNITS + k] = f32(offset if is_saturator else 0.0)
        lin_weight[k] = f32((mix if is_saturator else LINEAR_MIX) / len(SATURATORS))

    # PyTorch keeps two bias vectors; the loader adds them.
    bias_ih = [f32(b * 0.5) for b in bias]
    bias_hh = [f32(b - bi) for b, bi in zip(bias, bias_ih)]

    return {
        "model_data": {
            "model": "SimpleRNN",
            "input_size": 1,
            "skip": 1,
            "output_size": 1,
            "unit_type": "LSTM",
            "num_layers": 1,
            "hidden_size": UNITS,
            "bias_fl": True,
            "placeholder": True,
        },
        "state_dict": {
            "rec.weight_ih_l0": weight_ih,
            "rec.weight_hh_l0": weight_hh,
            "rec.bias_ih_l0": bias_ih,
            "rec.bias_hh_l0": bias_hh,
            "lin.weight": [lin_weight],
            "lin.bias": [0.0],
        },
    }


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources" / "models"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, index, slope, mix, offset in MODELS:
        text = json.dumps(model(index, slope, mix, offset), separators=(",", ":"))
        (out_dir / name).write_text(text + "\n", encoding="utf-8")
        print(f"{out_dir / name}: {len(text) + 1} bytes")


if __name__ == "__main__":
    main()
