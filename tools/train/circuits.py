"""Training targets: runs material through the C++ circuit simulations (tools/circuits)."""

import glob
import os
import subprocess
import tempfile

import numpy as np

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NAMES = ["overdrive", "clean", "overdrive_zener", "clean_zener"]  # by model index


def circuit_binary():
    """The vor38-circuit program: $VOR38_CIRCUIT, else the newest one in a build folder."""
    explicit = os.environ.get("VOR38_CIRCUIT")
    if explicit:
        return explicit
    found = glob.glob(os.path.join(REPO, "build*", "tools", "circuits", "vor38-circuit"))
    if not found:
        raise SystemExit("vor38-circuit not found: build it first, e.g.\n"
                         "  cmake -S . -B build -DVOR38_WITH_PLUGIN=OFF && "
                         "cmake --build build --target vor38-circuit\n"
                         "or point VOR38_CIRCUIT at it")
    return max(found, key=os.path.getmtime)


def render(name, x):
    """Returns the circuit's output for x (float32, 96 kHz, model units), sample-aligned."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.f32"), os.path.join(tmp, "out.f32")
        np.asarray(x, dtype=np.float32).tofile(src)
        subprocess.run([circuit_binary(), name, src, dst], check=True, capture_output=True)
        return np.fromfile(dst, dtype=np.float32)
