"""Aliasing of a network as the plug-in plays it at 44.1 and 48 kHz: the sine is played at twice the
host rate (the network's rate there), the output brought back to the host rate through a long
linear-phase low-pass, and measured two ways:

- worst inharmonic component (dBc): the strongest spectral line that is neither DC nor a harmonic of
  the sine below the host's Nyquist, against the fundamental (Blackman-Harris window);
- aliasing-to-signal ratio (ASR, arXiv 2505.04082): energy off the harmonic bins over energy on them,
  from a DFT whose length is a prime, with the sine's period fitting it exactly, so that harmonics
  and aliases land in distinct bins.
Both leave out everything below 20 Hz, where the plug-in's DC blockers remove the network's offset;
the ASR also leaves out the three bins either side of each harmonic, where the network's slow
settling shows.
"""

import numpy as np
import torch
from scipy import signal

PRIME = 65521          # largest prime below 2^16: the ASR's DFT length at the host rate
SETTLE_SECONDS = 2.0
NEAR_BINS = 3          # the ASR leaves out the bins right beside a harmonic: slow settling, no alias
GUARD_BINS = 12
LOWEST_HZ = 20.0       # below this the plug-in's DC blockers act; the network's slow settling is no alias


def _network_output(net, x):
    with torch.no_grad():
        y, _ = net(torch.tensor(x[None, :, None], dtype=torch.float32))
    return y[0, :, 0].numpy().astype(np.float64)


def played_at_host_rate(net, host_rate, cycles, length, amplitude=0.5):
    """The network's output for a sine of `cycles` cycles per PRIME samples at the host rate, played
    at twice the host rate and decimated back by 2 (polyphase, Kaiser window, 40 taps per phase)."""
    n = np.arange(2 * length)
    x = amplitude * np.sin(2 * np.pi * cycles * n / (2 * PRIME))
    y = _network_output(net, x)
    return signal.resample_poly(y, 1, 2, window=("kaiser", 10.0), padtype="line")


def measure(net, host_rate, frequency):
    """(worst inharmonic dBc, ASR dB, frequency actually played, spectrum in dB, bin frequencies)."""
    cycles = max(1, round(frequency * PRIME / host_rate))
    settle = int(SETTLE_SECONDS * host_rate)
    y = played_at_host_rate(net, host_rate, cycles, settle + PRIME)[settle: settle + PRIME]
    played = cycles * host_rate / PRIME

    power = np.abs(np.fft.rfft(y)) ** 2
    harmonic_bins = np.arange(cycles, len(power), cycles)
    on = power[harmonic_bins].sum()
    counted = np.ones(len(power), dtype=bool)
    counted[: int(np.ceil(LOWEST_HZ * PRIME / host_rate))] = False
    for offset in range(-NEAR_BINS, NEAR_BINS + 1):
        counted[np.clip(harmonic_bins + offset, 0, len(power) - 1)] = False
    off = power[counted].sum()
    asr_db = 10 * np.log10(off / on)

    window = signal.windows.blackmanharris(len(y))
    spectrum = np.abs(np.fft.rfft(y * window))
    freqs = np.fft.rfftfreq(len(y), 1 / host_rate)
    bin_hz = host_rate / len(y)
    nearest = np.round(freqs / played) * played
    inharmonic = (np.abs(freqs - nearest) > GUARD_BINS * bin_hz) & (freqs > max(LOWEST_HZ, GUARD_BINS * bin_hz))
    fundamental = spectrum[np.abs(freqs - played) <= GUARD_BINS * bin_hz].max()
    worst_dbc = 20 * np.log10(spectrum[inharmonic].max() / fundamental)
    return worst_dbc, asr_db, played, 20 * np.log10(spectrum / fundamental + 1e-12), freqs
