"""Writes the fidelity report of the trained models into docs/models/:

    /usr/bin/python3 tools/train/report.py [--models overdrive clean ...] [--out docs/models]

README.md there holds the ESR table (network against its circuit, held-out phrase, per drive level
and pooled), the silence, DC and full-scale-noise checks and links to PNG plots: waveform overlays,
transfer curves of a 100 Hz sine and harmonic spectra of a 1 kHz sine at several drive levels.
"""

import argparse
import json
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import torch  # noqa: E402
from scipy import signal  # noqa: E402

import aliasing  # noqa: E402
import circuits  # noqa: E402
import datasets  # noqa: E402
import network  # noqa: E402
import recorded  # noqa: E402

RATE = network.SAMPLE_RATE
SPECTRUM_LEVELS = [0.1, 0.3, 0.6, 1.0]
PEAK = 0.5                      # recorded parts play at -6 dBFS peak, times the drive
QUIET_LEVELS_DB = [-18.0, -30.0]
ALIASING_CASES = [(44100, 5000), (48000, 5000), (44100, 2000), (48000, 2000)]


def run(net, rows, chunk=48000):
    """Runs the network over each row: one continuous pass per row from a zero state, computed in
    chunks that carry the recurrent state (memory stays small for long signals)."""
    x = torch.tensor(np.atleast_2d(rows).astype(np.float32))[..., None]
    out, state = [], None
    with torch.no_grad():
        for start in range(0, x.shape[1], chunk):
            y, state = net(x[:, start: start + chunk], state)
            out.append(y[..., 0].numpy().astype(np.float64))
    return np.concatenate(out, axis=1)


def dc_blocked(x):
    """The drive engine's post-stage DC blockers: two 10 Hz second-order high-passes (Q 0.7071)."""
    b, a = signal.butter(2, 10.0 / (RATE / 2), "high")
    return signal.lfilter(b, a, signal.lfilter(b, a, x))


def harmonics(y, f0, count=15):
    """Harmonic amplitudes of the last second of y (integer f0: exact DFT bins)."""
    seg = y[-RATE:]
    spectrum = np.abs(np.fft.rfft(seg)) * 2 / len(seg)
    return np.array([spectrum[int(f0 * k)] for k in range(1, count + 1)])


def sine(f, level, seconds):
    t = np.arange(int(seconds * RATE)) / RATE
    return (level * np.sin(2 * np.pi * f * t)).astype(np.float32)


def recorded_results(name, net, cache_dir):
    """ESR on the held-out recorded parts at -6 dBFS peak: per instrument program and per drive
    (pooled over the other), per part and drive (the worst), pooled; and the clean quiet-playing
    check after the DC blockers."""
    parts = recorded.parts("test", cache_dir)
    sums = {}  # (instrument, kind, drive) -> (error, energy)
    for (instrument, kind, _, _), audio in parts:
        rows = np.stack([PEAK * drive * audio for drive in datasets.FIDELITY_LEVELS]).astype(np.float32)
        preds = run(net, rows)
        for drive, x, p in zip(datasets.FIDELITY_LEVELS, rows, preds):
            y = circuits.render(name, x).astype(np.float64)
            sums[(instrument, kind, drive)] = (float(np.sum((y - p) ** 2)), float(np.sum(y ** 2)))

    def pooled(select):
        chosen = [v for k, v in sums.items() if select(*k)]
        return sum(e for e, _ in chosen) / sum(t for _, t in chosen)

    instruments = list(recorded.GUITARS) + list(recorded.BASSES)
    worst_key = max(sums, key=lambda k: sums[k][0] / sums[k][1])
    quiet = {}
    audio = np.concatenate([a for _, a in parts])
    for db in QUIET_LEVELS_DB:
        x = (10 ** (db / 20) * audio).astype(np.float32)
        y = dc_blocked(circuits.render(name, x).astype(np.float64))
        p = dc_blocked(run(net, x)[0])
        quiet[str(db)] = datasets.esr(y, p)
    return dict(per_instrument={i: pooled(lambda a, _k, _d, i=i: a == i) for i in instruments},
                per_drive={str(d): pooled(lambda _a, _k, dd, d=d: dd == d) for d in datasets.FIDELITY_LEVELS},
                pooled=pooled(lambda *_: True),
                worst=dict(part=f"{worst_key[0]} {worst_key[1]}", drive=worst_key[2],
                           esr=sums[worst_key][0] / sums[worst_key][1]),
                quiet_after_blockers=quiet)


def aliasing_results(name, net, before, out_dir):
    """Worst inharmonic component and ASR per host rate and sine, for this network and the one it
    replaced (if any), with spectrum plots of both."""
    results = {}
    fig, axes = plt.subplots(1, len(ALIASING_CASES), figsize=(16, 4), sharey=True)
    for ax, (rate, freq) in zip(axes, ALIASING_CASES):
        key = f"{freq} Hz at {rate} Hz"
        dbc, asr, played, spectrum, freqs = aliasing.measure(net, rate, freq)
        results[key] = dict(worst_dbc=float(dbc), asr_db=float(asr))
        if before is not None:
            dbc0, asr0, _, spectrum0, _ = aliasing.measure(before, rate, freq)
            results[key].update(before_worst_dbc=float(dbc0), before_asr_db=float(asr0))
            ax.plot(freqs / 1000, spectrum0, lw=0.6, color="0.6", label="before")
        ax.plot(freqs / 1000, spectrum, lw=0.6, label="now")
        ax.set_title(f"{freq / 1000:g} kHz sine, host {rate / 1000:g} kHz")
        ax.set_xlabel("kHz")
        ax.set_ylim(-120, 5)
    axes[0].set_ylabel("dB re fundamental")
    axes[0].legend()
    fig.suptitle(f"{name}: drive 1, -6 dBFS, played at twice the host rate and decimated")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, f"{name}-aliasing.png"), dpi=80)
    plt.close(fig)
    return results


def evaluate(name, path, out_dir):
    net = network.read_model_file(path)
    xs, ys = datasets.phrase_at_levels(name, datasets.TEST_SEED, 6.0, datasets.FIDELITY_LEVELS)
    warm = 4800
    preds = run(net, xs)
    per_level = [datasets.esr(y[warm:], p[warm:]) for y, p in zip(ys, preds)]
    pooled = datasets.esr(ys[:, warm:].ravel(), preds[:, warm:].ravel())

    # Waveform overlays at two drive levels.
    fig, axes = plt.subplots(2, 1, figsize=(10, 6))
    for ax, row in zip(axes, [1, 3]):
        t0 = int(np.argmax(np.abs(xs[row][RATE:])) + RATE - 0.005 * RATE)
        span = slice(t0, t0 + int(0.03 * RATE))
        t = np.arange(span.stop - span.start) / RATE * 1000
        ax.plot(t, ys[row][span], label="circuit", lw=1.5)
        ax.plot(t, preds[row][span], "--", label="network", lw=1.2)
        ax.plot(t, ys[row][span] - preds[row][span], label="difference", lw=0.8)
        ax.set_title(f"{name}: drive {datasets.FIDELITY_LEVELS[row]}, held-out phrase")
        ax.set_xlabel("ms")
        ax.legend(loc="upper right")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, f"{name}-waveform.png"), dpi=80)
    plt.close(fig)

    # Transfer curves: last cycle of a 100 Hz sine.
    fig, ax = plt.subplots(figsize=(6, 5))
    for colour, level in zip(["C0", "C1", "C2"], [0.1, 0.3, 1.0]):
        x = sine(100, level, 0.5)
        y = circuits.render(name, x)
        p = run(net, x)[0]
        cycle = slice(len(x) - RATE // 100, len(x))
        ax.plot(x[cycle], y[cycle], colour, label=f"circuit, drive {level}", lw=2.0, alpha=0.6)
        ax.plot(x[cycle], p[cycle], colour, ls="--", label=f"network, drive {level}", lw=1.0)
    ax.set_xlabel("input (model units)")
    ax.set_ylabel("output (model units)")
    ax.set_title(f"{name}: 100 Hz sine, input against output")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, f"{name}-transfer.png"), dpi=80)
    plt.close(fig)

    # Harmonic spectra of a 1 kHz sine.
    fig, axes = plt.subplots(1, len(SPECTRUM_LEVELS), figsize=(14, 4), sharey=True)
    thd = {}
    for ax, level in zip(axes, SPECTRUM_LEVELS):
        x = sine(1000, level, 1.5)
        hc = harmonics(circuits.render(name, x).astype(np.float64), 1000)
        hn = harmonics(run(net, x)[0], 1000)
        thd[str(level)] = (float(np.sqrt(np.sum(hc[1:] ** 2)) / hc[0]), float(np.sqrt(np.sum(hn[1:] ** 2)) / hn[0]))
        k = np.arange(1, len(hc) + 1)
        ax.bar(k - 0.2, 20 * np.log10(hc / hc[0] + 1e-12), 0.4, label="circuit", bottom=0)
        ax.bar(k + 0.2, 20 * np.log10(hn / hn[0] + 1e-12), 0.4, label="network")
        ax.set_ylim(-100, 5)
        ax.set_title(f"drive {level}: THD {100 * thd[str(level)][0]:.1f} / {100 * thd[str(level)][1]:.1f} %")
        ax.set_xlabel("harmonic")
    axes[0].set_ylabel("dB re fundamental")
    axes[0].legend()
    fig.suptitle(f"{name}: 1 kHz sine")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, f"{name}-harmonics.png"), dpi=80)
    plt.close(fig)

    # Silence, DC and full-scale noise.
    silence_out = run(net, np.zeros(2 * RATE, np.float32))[0]
    dc = float(np.mean(silence_out[-RATE // 2:]))
    makeup = network.read_makeup_gain(path, name)
    after_blockers = float(np.max(np.abs(dc_blocked(makeup * silence_out)[-RATE // 2:])))
    noise = np.random.default_rng(99).uniform(-1, 1, 2 * RATE).astype(np.float32)
    noise_out = run(net, noise)[0]
    return dict(per_level=per_level, pooled=pooled, thd=thd, dc=dc, silence_after_blockers=after_blockers,
                noise_finite=bool(np.all(np.isfinite(noise_out))), noise_peak=float(np.max(np.abs(noise_out))),
                circuit_noise_peak=float(np.max(np.abs(circuits.render(name, noise)))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--models", nargs="*", default=circuits.NAMES)
    parser.add_argument("--model-dir", default=os.path.join(circuits.REPO, "resources", "models"))
    parser.add_argument("--out", default=os.path.join(circuits.REPO, "docs", "models"))
    parser.add_argument("--before", help="folder with the model files these replace (for the aliasing plots)")
    parser.add_argument("--recorded-cache", default="/tmp/vor38-train/recorded")
    args = parser.parse_args()
    torch.set_num_threads(1)
    os.makedirs(args.out, exist_ok=True)

    # Results accumulate in results.json, so models can be reported one at a time.
    store = os.path.join(args.out, "results.json")
    results = {}
    if os.path.exists(store):
        with open(store) as f:
            results = {k: v for k, v in json.load(f).items() if k in circuits.NAMES}
    for name in args.models:
        path = os.path.join(args.model_dir, name + ".json")
        results[name] = evaluate(name, path, args.out)
        net = network.read_model_file(path)
        before_path = os.path.join(args.before, name + ".json") if args.before else None
        before = network.read_model_file(before_path) if before_path and os.path.exists(before_path) else None
        results[name]["recorded"] = recorded_results(name, net, args.recorded_cache)
        results[name]["aliasing"] = aliasing_results(name, net, before, args.out)
        print(name, " ".join(f"{100 * e:.2f}" for e in results[name]["per_level"]),
              f"pooled {100 * results[name]['pooled']:.2f}", flush=True)

    with open(store, "w") as f:
        json.dump(results, f, indent=1)
    results = {name: results[name] for name in circuits.NAMES if name in results}

    levels = datasets.FIDELITY_LEVELS
    lines = [
        "# Drive models against their circuits",
        "",
        "Written by `tools/train/report.py`. Each network runs (PyTorch, from the model file) over a",
        "held-out guitar phrase (seed never used in training) at four drive levels, next to the circuit",
        "simulation it imitates. ESR = sum of squared error / sum of squared circuit output, after a",
        "50 ms warm-up; pooled = the same sums over all four levels. One training seed per model.",
        "",
        "| model | " + " | ".join(f"drive {lv}" for lv in levels) + " | pooled |",
        "|---|" + "---|" * (len(levels) + 1),
    ]
    for name, r in results.items():
        lines.append(f"| {name} | " + " | ".join(f"{100 * e:.2f} %" for e in r["per_level"])
                     + f" | {100 * r['pooled']:.2f} % |")
    lines += [
        "",
        "THD of a 1 kHz sine (circuit / network):",
        "",
        "| model | " + " | ".join(f"drive {lv}" for lv in SPECTRUM_LEVELS) + " |",
        "|---|" + "---|" * len(SPECTRUM_LEVELS),
    ]
    for name, r in results.items():
        lines.append(f"| {name} | " + " | ".join(f"{100 * r['thd'][str(lv)][0]:.1f} / {100 * r['thd'][str(lv)][1]:.1f} %"
                                                for lv in SPECTRUM_LEVELS) + " |")
    lines += [
        "",
        "Silence and noise: DC = the network's output in silence (model units, before the engine's DC",
        "blockers); after blockers = peak output in silence after make-up gain and the engine's two",
        "10 Hz high-passes; noise = peak output for 2 s of full-scale uniform noise.",
        "",
        "| model | DC | after blockers | noise peak, network | noise peak, circuit |",
        "|---|---|---|---|---|",
    ]
    for name, r in results.items():
        lines.append(f"| {name} | {r['dc']:.2e} | {r['silence_after_blockers']:.1e} | "
                     f"{r['noise_peak']:.3f}{'' if r['noise_finite'] else ' (not finite!)'} | "
                     f"{r['circuit_noise_peak']:.3f} |")
    recorded_rows = {n: r for n, r in results.items() if "recorded" in r}
    if recorded_rows:
        instruments = list(recorded.GUITARS) + list(recorded.BASSES)
        lines += [
            "",
            "## Sampled instruments",
            "",
            "Held-out parts of our own MIDI parts (take 5 of `tools/train/recorded.py`: single notes, a",
            "melody, open and barre chords, a palm-muted riff, double stops and slides on five guitars;",
            "a bass line, single notes and slides on finger and pick bass), played by FluidSynth with the",
            "General MIDI soundfont, at -6 dBFS peak times the drive. ESR pooled over the parts and drives",
            "of each row:",
            "",
            "| model | " + " | ".join(instruments) + " | " + " | ".join(f"drive {lv}" for lv in levels)
            + " | pooled | worst part x drive |",
            "|---|" + "---|" * (len(instruments) + len(levels) + 2),
        ]
        for name, r in recorded_rows.items():
            rec = r["recorded"]
            lines.append(f"| {name} | " + " | ".join(f"{100 * rec['per_instrument'][i]:.2f} %" for i in instruments)
                         + " | " + " | ".join(f"{100 * rec['per_drive'][str(lv)]:.2f} %" for lv in levels)
                         + f" | {100 * rec['pooled']:.2f} % | {100 * rec['worst']['esr']:.1f} % "
                         f"({rec['worst']['part']}, drive {rec['worst']['drive']}) |")
        lines += ["", "Quiet playing (all held-out parts at a fixed level, drive 1), ESR after the engine's DC",
                  "blockers:", "", "| model | " + " | ".join(f"{db:g} dBFS" for db in QUIET_LEVELS_DB) + " |",
                  "|---|" + "---|" * len(QUIET_LEVELS_DB)]
        for name, r in recorded_rows.items():
            lines.append(f"| {name} | " + " | ".join(
                f"{100 * r['recorded']['quiet_after_blockers'][str(db)]:.3f} %" for db in QUIET_LEVELS_DB) + " |")
        lines += ["", "## Aliasing", "",
                  "A sine at -6 dBFS and full drive, played at twice the host rate (where the plug-in runs the",
                  "network at 44.1 and 48 kHz) and decimated back: the worst inharmonic component (dBc) and the",
                  "aliasing-to-signal ratio from a prime-length DFT (see `tools/train/aliasing.py`); before = the",
                  "model this one replaced.", "",
                  "| model | " + " | ".join(f"{f / 1000:g} kHz @ {r / 1000:g} kHz" for r, f in ALIASING_CASES) + " |",
                  "|---|" + "---|" * len(ALIASING_CASES)]
        for name, r in recorded_rows.items():
            cells = []
            for rate, freq in ALIASING_CASES:
                a = r["aliasing"][f"{freq} Hz at {rate} Hz"]
                before = (f" (before {a['before_worst_dbc']:.1f} / {a['before_asr_db']:.1f})"
                          if "before_worst_dbc" in a else "")
                cells.append(f"{a['worst_dbc']:.1f} dBc / ASR {a['asr_db']:.1f} dB{before}")
            lines.append(f"| {name} | " + " | ".join(cells) + " |")
    lines += ["", "## Plots", ""]
    for name in results:
        lines += [f"### {name}", "",
                  f"![{name} waveform]({name}-waveform.png)", "",
                  f"![{name} transfer]({name}-transfer.png)", "",
                  f"![{name} harmonics]({name}-harmonics.png)", "",
                  f"![{name} aliasing]({name}-aliasing.png)", ""]
    with open(os.path.join(args.out, "README.md"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
