"""Trains one drive model and writes resources/models/<name>.json.

    nice -n 19 /usr/bin/python3 tools/train/train.py overdrive --minutes 60

The network imitates the C++ circuit of the same name (tools/circuits, program vor38-circuit).
Training is time-boxed: the learning rate decays exponentially over --minutes of wall time, the
network is validated every --validate-every seconds on a separate phrase set, and the model file is
rewritten whenever the validation error improves, so an interrupted run still leaves its best model.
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


def validate(net, val):
    cx, cy, owner = val
    with torch.no_grad():
        pred = net(cx)[0][:, WARM_UP:, 0].numpy()
    per_level = []
    for row in range(owner.max() + 1):
        sel = owner == row
        per_level.append(datasets.esr(cy[sel], pred[sel]))
    return per_level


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
    x, y = datasets.training_pair(args.name, cfg["profile"], args.train_seconds, work)
    vx, vy = datasets.phrase_at_levels(args.name, datasets.VALIDATION_SEED, VALIDATION_SECONDS,
                                       datasets.VALIDATION_LEVELS)
    val = chunked(vx, vy)
    print(f"data ready in {time.time() - t0:.0f} s: {len(x) / 96000:.0f} s of training material", flush=True)

    net = network.DriveNet(cfg["input_scale"])
    checkpoint = os.path.join(work, "best.pt")
    if args.resume and os.path.exists(checkpoint):
        net.load_state_dict(torch.load(checkpoint))
    opt = torch.optim.Adam(net.parameters(), lr=args.lr)
    xt = torch.tensor(x)
    yt = torch.tensor(y)
    length = WARM_UP + TBPTT * STEPS_PER_WINDOW

    best = float("inf")
    if args.resume and os.path.exists(checkpoint):
        # Continue to improve on the checkpoint: only a better network replaces the model file.
        best = float(np.mean(validate(net, val)[1:]))
        print(f"resumed at validation mean ESR {100 * best:.2f} %", flush=True)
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
            per_level = validate(net, val)
            # Scored on the drive levels the fidelity test plays; the quiet 0.01 level is shown
            # for watching (its error is mostly the network's DC offset, which the engine removes).
            score = float(np.mean(per_level[1:]))
            improved = score < best
            if improved:
                best = score
                torch.save(net.state_dict(), checkpoint)
                network.write_model_file(net, out)
            history.append(dict(minutes=(now - start) / 60, step=step, loss=float(np.mean(running or [0])),
                                validation=per_level, score=score))
            print(f"{(now - start) / 60:6.1f} min  step {step:6d}  lr {opt.param_groups[0]['lr']:.1e}  "
                  f"loss {np.mean(running or [0]):.4f}  val ESR % "
                  + " ".join(f"{100 * e:.2f}" for e in per_level)
                  + f"  mean {100 * score:.2f}{'  *' if improved else ''}", flush=True)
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
