"""Trains one drive model and writes resources/models/<name>.json.

    nice -n 19 /usr/bin/python3 tools/train/train.py overdrive --minutes 60

The network imitates the C++ circuit of the same name (tools/circuits, program vor38-circuit).
Training is time-boxed: the learning rate decays exponentially over --minutes of wall time, the
network is validated every --validate-every seconds on a separate phrase and on recorded-instrument
parts that training never hears, and the model file is rewritten whenever the pooled validation
error improves, so an interrupted run still leaves its best model.

Aliasing: every window also plays a few steady sines whose period fits a prime-length DFT exactly,
and the loss counts the network's energy off their harmonic bins (aliasing-to-signal ratio, Carson
et al. 2025, arXiv 2505.04082; fine-tuning against aliasing after arXiv 2505.11375). The circuit
targets are band-limited already, so the term only asks for what the circuit does.
"""

import argparse
import json
import os
import time

import numpy as np
import torch

import datasets
import network

# Per circuit: input scale k (see network.DriveNet), material profile, default minutes.
CONFIGS = {
    "overdrive": dict(input_scale=300.0, profile="overdrive", minutes=60),
    "clean": dict(input_scale=3.0, profile="clean", minutes=35),
    "overdrive_zener": dict(input_scale=100.0, profile="overdrive", minutes=60),
    "clean_zener": dict(input_scale=3.0, profile="clean", minutes=35),
}

WARM_UP = 1000          # samples run without gradient before the first truncated step
TBPTT = 1024            # samples per truncated back-propagation step
STEPS_PER_WINDOW = 8
BATCH = 16
PRE_EMPHASIS = 0.85     # first-order high-pass 1 - 0.85 z^-1 on the error
LEVEL_FLOOR = 1e-2      # target RMS (-40 dB) below which a window counts less: quiet windows would dominate
VALIDATION_SECONDS = 1.5
VALIDATION_CHUNK = 24000
VALIDATION_BATCH = 96   # chunks per forward pass: bounds the memory of a validation
ALIAS_DFT = 2053        # prime: harmonics and their aliases land in distinct bins
ALIAS_WARM_UP = 2000    # samples for the network to settle on a sine
ALIAS_BATCH = 8
ALIAS_FLOOR = 1e-5      # ratio (-50 dB) below which the aliasing term stops pushing


def window_loss(pred, target):
    """Per-window ESR with pre-emphasis, plus the unfiltered ESR (the pre-emphasis hides the lows)
    and a DC term, averaged over the batch so windows down to LEVEL_FLOOR count alike."""
    err = target - pred
    floor = target.shape[1] * LEVEL_FLOOR ** 2
    pe = err[:, 1:] - PRE_EMPHASIS * err[:, :-1]
    pt = target[:, 1:] - PRE_EMPHASIS * target[:, :-1]
    esr_pre = pe.pow(2).sum(1) / (pt.pow(2).sum(1) + floor)
    esr_raw = err.pow(2).sum(1) / (target.pow(2).sum(1) + floor)
    dc = err.mean(1).pow(2) * target.shape[1] / (target.pow(2).sum(1) + floor)
    return (esr_pre + esr_raw + dc).mean()


def alias_batch(rng, count):
    """Steady sines with an integer number of cycles in ALIAS_DFT samples, 500 Hz - 12 kHz at the
    network's rate (which covers a 44.1 kHz host's 88.2 kHz too), amplitude 0.1 - 1."""
    rate = float(network.SAMPLE_RATE)
    cycles = rng.integers(int(500 * ALIAS_DFT / rate), int(12000 * ALIAS_DFT / rate) + 1, count)
    amplitude = rng.uniform(0.1, 1.0, count)
    n = np.arange(ALIAS_WARM_UP + ALIAS_DFT)
    x = amplitude[:, None] * np.sin(2 * np.pi * cycles[:, None] * n[None, :] / ALIAS_DFT)
    return torch.tensor(x, dtype=torch.float32)[..., None], cycles


def alias_ratio(y, cycles):
    """Per row: energy off the harmonic bins (DC left out) over energy on them, of the last
    ALIAS_DFT samples."""
    power = torch.fft.rfft(y[:, -ALIAS_DFT:], dim=1).abs().pow(2)
    harmonic = torch.zeros_like(power, dtype=torch.bool)
    for row, k in enumerate(cycles):
        harmonic[row, np.arange(k, ALIAS_DFT // 2 + 1, k)] = True
    on = (power * harmonic).sum(1)
    off = power[:, 1:].sum(1) - on
    return off / on


def alias_loss(net, rng):
    x, cycles = alias_batch(rng, ALIAS_BATCH)
    with torch.no_grad():
        _, state = net(x[:, :ALIAS_WARM_UP])
    y, _ = net(x[:, ALIAS_WARM_UP:], state)
    return torch.log10(1.0 + alias_ratio(y[..., 0], cycles) / ALIAS_FLOOR).mean()


def chunked(xs, ys):
    """Cuts each validation row into chunks with a warm-up prefix of the preceding audio."""
    cx, cy, owner = [], [], []
    for row, (x, y) in enumerate(zip(xs, ys)):
        padded = np.concatenate([np.zeros(WARM_UP, np.float32), x])
        for start in range(0, len(x), VALIDATION_CHUNK):
            cx.append(padded[start: start + WARM_UP + VALIDATION_CHUNK])
            cy.append(y[start: start + VALIDATION_CHUNK])
            owner.append(row)
    return (torch.tensor(np.stack(cx))[..., None], np.stack(cy), np.array(owner))


def predict(net, val):
    cx, cy, owner = val
    with torch.no_grad():
        pred = np.concatenate([net(cx[i: i + VALIDATION_BATCH])[0][:, WARM_UP:, 0].numpy()
                               for i in range(0, len(cx), VALIDATION_BATCH)])
    return cy, pred, owner


def per_row_errors(net, val):
    """(squared error, squared target) summed per row of the validation set."""
    cy, pred, owner = predict(net, val)
    rows = owner.max() + 1
    err = np.bincount(owner, ((cy - pred).astype(np.float64) ** 2).sum(1), rows)
    energy = np.bincount(owner, (cy.astype(np.float64) ** 2).sum(1), rows)
    return err, energy


def validate(net, synthetic, recorded_parts, recorded_levels):
    """Synthetic ESR per drive level, recorded ESR per drive level, and the score: the ESR pooled
    over drives 0.1-1.0 of the recorded parts and the synthetic phrase together."""
    s_err, s_energy = per_row_errors(net, synthetic)
    r_err, r_energy = per_row_errors(net, recorded_parts)
    levels = np.array(recorded_levels)
    recorded_per_level = [r_err[levels == lv].sum() / r_energy[levels == lv].sum()
                          for lv in datasets.FIDELITY_LEVELS]
    score = (s_err[1:].sum() + r_err.sum()) / (s_energy[1:].sum() + r_energy.sum())
    return list(s_err / s_energy), recorded_per_level, float(score)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("name", choices=list(CONFIGS))
    parser.add_argument("--minutes", type=float, help="training time (default per circuit)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--train-seconds", type=float, default=180.0)
    parser.add_argument("--lr", type=float, default=3e-3, help="initial learning rate")
    parser.add_argument("--final-lr", type=float, default=3e-5)
    parser.add_argument("--validate-every", type=float, default=300.0, help="seconds")
    parser.add_argument("--out", help="model file (default resources/models/<name>.json)")
    parser.add_argument("--work", help="checkpoints and cached data (default /tmp/vor38-train/<name>)")
    parser.add_argument("--resume", action="store_true", help="continue from the work folder's best checkpoint")
    parser.add_argument("--from-model", action="store_true",
                        help="start from the model file as it is (fine-tuning a shipped model)")
    parser.add_argument("--synthetic-only", action="store_true", help="train without the recorded parts")
    parser.add_argument("--alias-weight", type=float, default=0.01,
                        help="weight of the aliasing term (0: off)")
    args = parser.parse_args()

    cfg = CONFIGS[args.name]
    minutes = args.minutes if args.minutes is not None else cfg["minutes"]
    out = args.out or os.path.join(network.__file__.rsplit("/tools/", 1)[0], "resources", "models",
                                   args.name + ".json")
    work = args.work or os.path.join("/tmp", "vor38-train", args.name)
    os.makedirs(work, exist_ok=True)

    torch.set_num_threads(1)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)

    t0 = time.time()
    x, y = datasets.training_pair(args.name, cfg["profile"], args.train_seconds, work,
                                  with_recorded=not args.synthetic_only)
    vx, vy = datasets.phrase_at_levels(args.name, datasets.VALIDATION_SEED, VALIDATION_SECONDS,
                                       datasets.VALIDATION_LEVELS)
    rx, ry, rrecipes = datasets.recorded_at_levels(args.name, "validation", datasets.RECORDED_VALIDATION_SECONDS,
                                                   datasets.FIDELITY_LEVELS, work)
    synthetic_val, recorded_val = chunked(vx, vy), chunked(rx, ry)
    recorded_levels = [level for _, level in rrecipes]

    def run_validation(model):
        return validate(model, synthetic_val, recorded_val, recorded_levels)

    print(f"data ready in {time.time() - t0:.0f} s: {len(x) / network.SAMPLE_RATE:.0f} s of training material", flush=True)

    net = network.DriveNet(cfg["input_scale"])
    checkpoint = os.path.join(work, "best.pt")
    if args.resume and os.path.exists(checkpoint):
        net.load_state_dict(torch.load(checkpoint))
    elif args.from_model:
        net = network.read_model_file(out, input_scale=cfg["input_scale"])
    opt = torch.optim.Adam(net.parameters(), lr=args.lr)
    xt = torch.tensor(x)
    yt = torch.tensor(y)
    length = WARM_UP + TBPTT * STEPS_PER_WINDOW

    best = float("inf")
    if args.from_model or (args.resume and os.path.exists(checkpoint)):
        # Continue to improve on where we start: only a better network replaces the model file.
        best = run_validation(net)[2]
        print(f"starting at pooled validation ESR {100 * best:.2f} %", flush=True)
    alias_probe = alias_batch(np.random.default_rng(7), 16)
    history = []
    start = time.time()
    budget = minutes * 60.0
    next_validation = start + args.validate_every
    step, running = 0, []
    while True:
        now = time.time()
        frac = min(1.0, (now - start) / budget)
        for group in opt.param_groups:
            group["lr"] = args.lr * (args.final_lr / args.lr) ** frac

        if now >= next_validation or frac >= 1.0:
            # Scored on the drive levels the fidelity test plays; the synthetic phrase's quiet 0.01
            # level is shown for watching (its error is mostly the network's DC offset, which the
            # engine removes).
            per_level, recorded_per_level, score = run_validation(net)
            with torch.no_grad():
                aliasing = float(alias_ratio(net(alias_probe[0])[0][..., 0], alias_probe[1]).mean())
            improved = score < best
            if improved:
                best = score
                torch.save(net.state_dict(), checkpoint)
                network.write_model_file(net, out, network.MAKEUP_GAINS[args.name])
            history.append(dict(minutes=(now - start) / 60, step=step, loss=float(np.mean(running or [0])),
                                validation=per_level, recorded=recorded_per_level, score=score,
                                aliasing=aliasing))
            print(f"{(now - start) / 60:6.1f} min  step {step:6d}  lr {opt.param_groups[0]['lr']:.1e}  "
                  f"loss {np.mean(running or [0]):.4f}  synthetic ESR % "
                  + " ".join(f"{100 * e:.2f}" for e in per_level)
                  + "  recorded % " + " ".join(f"{100 * e:.2f}" for e in recorded_per_level)
                  + f"  ASR {10 * np.log10(aliasing):.1f} dB"
                  + f"  pooled {100 * score:.2f}{'  *' if improved else ''}", flush=True)
            running = []
            next_validation = time.time() + args.validate_every
            if frac >= 1.0:
                break

        starts = rng.integers(0, len(xt) - length, BATCH)
        idx = torch.tensor(starts)[:, None] + torch.arange(length)[None, :]
        xb, yb = xt[idx][..., None], yt[idx]
        with torch.no_grad():
            _, state = net(xb[:, :WARM_UP])
        for k in range(STEPS_PER_WINDOW):
            seg = slice(WARM_UP + k * TBPTT, WARM_UP + (k + 1) * TBPTT)
            pred, state = net(xb[:, seg], state)
            loss = window_loss(pred[..., 0], yb[:, seg])
            if args.alias_weight > 0 and k == 0:
                loss = loss + args.alias_weight * alias_loss(net, rng)
            opt.zero_grad()
            loss.backward()
            torch.nn.utils.clip_grad_norm_(net.parameters(), 1.0)
            opt.step()
            state = tuple(s.detach() for s in state)
            running.append(loss.item())
            step += 1

    summary = dict(name=args.name, minutes=minutes, seed=args.seed, input_scale=cfg["input_scale"],
                   levels=datasets.VALIDATION_LEVELS, best_validation=best, history=history)
    with open(os.path.join(work, "history.json"), "w") as f:
        json.dump(summary, f, indent=1)
    print(f"done: best validation mean ESR {100 * best:.2f} %, model in {out}", flush=True)


if __name__ == "__main__":
    main()
