"""The embedded network shape: LSTM 1 -> 40, dense 40 -> 1, output added to the input; and its
model file format."""

import json
import os

import numpy as np
import torch
from torch import nn

HIDDEN = 40


class DriveNet(nn.Module):
    """y = x + lin(lstm(k x)). The input scale k lets Adam reach the large input weights a
    high-gain circuit needs; export folds it into rec.weight_ih_l0, so the file describes exactly
    this network with k = 1."""

    def __init__(self, input_scale=1.0):
        super().__init__()
        self.rec = nn.LSTM(1, HIDDEN, batch_first=True)
        self.lin = nn.Linear(HIDDEN, 1)
        self.input_scale = input_scale

    def forward(self, x, state=None):
        h, state = self.rec(x * self.input_scale, state)
        return self.lin(h) + x, state

    def export_state(self):
        sd = {k: v.detach().double().numpy().copy() for k, v in self.state_dict().items()}
        sd["rec.weight_ih_l0"] *= self.input_scale
        return sd

    @staticmethod
    def from_state(state_dict, input_scale=1.0):
        """The network a file describes; with input_scale k, the same network in the form that
        trains on lstm(k x) (k taken back out of rec.weight_ih_l0)."""
        net = DriveNet(input_scale)
        tensors = {k: torch.tensor(np.asarray(v), dtype=torch.float32) for k, v in state_dict.items()}
        tensors["rec.weight_ih_l0"] = tensors["rec.weight_ih_l0"] / input_scale
        net.load_state_dict(tensors)
        return net


# The rate every network is trained at (the material's and the circuits' rate); the plug-in reads it
# from the model file and runs the network at it.
SAMPLE_RATE = 96000

# The linear gain the plug-in applies after each network, so that a typical guitar at a typical drive
# comes out near the level it went in; a voicing choice, stored in the model file for the plug-in.
MAKEUP_GAINS = {"overdrive": 2.37, "clean": 2.6, "overdrive_zener": 2.37, "clean_zener": 2.6}

STATE_KEYS = ["rec.weight_ih_l0", "rec.weight_hh_l0", "rec.bias_ih_l0", "rec.bias_hh_l0",
              "lin.weight", "lin.bias"]


def model_file_text(net, makeup_gain):
    sd = net.export_state()
    doc = {
        "model_data": {
            "model": "SimpleRNN",
            "input_size": 1,
            "skip": 1,
            "output_size": 1,
            "unit_type": "LSTM",
            "num_layers": 1,
            "hidden_size": HIDDEN,
            "bias_fl": True,
            "makeup_gain": makeup_gain,
            "sample_rate": SAMPLE_RATE,
        },
        "state_dict": {k: np.asarray(sd[k], dtype=np.float32).astype(float).tolist() for k in STATE_KEYS},
    }
    return json.dumps(doc)


def write_model_file(net, path, makeup_gain):
    """Writes atomically, so a reader never sees half a file."""
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(model_file_text(net, makeup_gain))
    os.replace(tmp, path)


def read_model_file(path, input_scale=1.0):
    with open(path) as f:
        doc = json.load(f)
    return DriveNet.from_state(doc["state_dict"], input_scale)


def read_makeup_gain(path, name):
    """The make-up gain a model file carries (older files: the one the plug-in assumes for them)."""
    with open(path) as f:
        return json.load(f)["model_data"].get("makeup_gain", MAKEUP_GAINS[name])
