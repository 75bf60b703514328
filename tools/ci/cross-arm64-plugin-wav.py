#!/usr/bin/env python3
"""WAV helpers of tools/ci/cross-arm64-plugin.sh (standard library only).

  cross-arm64-plugin-wav.py cut IN.wav OUT.wav START_S LENGTH_S CHANNELS
      LENGTH_S seconds of IN (PCM or float) from START_S, first channel copied to CHANNELS
      channels, written as 32-bit float: the hosts then write float too, and nothing is rounded
      to 16 or 24 bits between the two renders.
  cross-arm64-plugin-wav.py compare A.wav B.wav TOLERANCE
      sample-by-sample difference of two renders: prints the peak difference and where it is;
      exit status 1 when it exceeds TOLERANCE (linear full scale) or the files differ in shape.
"""
import math
import struct
import sys

PCM = 1
IEEE_FLOAT = 3
EXTENSIBLE = 0xFFFE


def read_wav(path):
    """Returns (sample rate, channels as lists of floats in full-scale units)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a RIFF WAVE file")
    fmt = None
    frames = None
    pos = 12
    while pos + 8 <= len(data):
        chunk_id, size = struct.unpack_from("<4sI", data, pos)
        body = data[pos + 8 : pos + 8 + size]
        if chunk_id == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag == EXTENSIBLE:
                tag = struct.unpack_from("<H", body, 24)[0]
            fmt = (tag, channels, rate, bits)
        elif chunk_id == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    if fmt is None or frames is None:
        raise SystemExit(f"{path}: no fmt or data chunk")
    tag, channels, rate, bits = fmt
    if tag == IEEE_FLOAT and bits == 32:
        values = struct.unpack(f"<{len(frames) // 4}f", frames)
    elif tag == PCM and bits == 24:
        scale = 1.0 / (1 << 23)
        values = [
            int.from_bytes(frames[i : i + 3], "little", signed=True) * scale
            for i in range(0, len(frames) - 2, 3)
        ]
    elif tag == PCM and bits == 16:
        values = [v / 32768.0 for v in struct.unpack(f"<{len(frames) // 2}h", frames)]
    else:
        raise SystemExit(f"{path}: unsupported format {tag}, {bits} bits")
    return rate, [list(values[c::channels]) for c in range(channels)]


def write_float_wav(path, rate, channels):
    n = len(channels[0])
    interleaved = [channels[c][k] for k in range(n) for c in range(len(channels))]
    payload = struct.pack(f"<{len(interleaved)}f", *interleaved)
    block = 4 * len(channels)
    fmt = struct.pack("<HHIIHH", IEEE_FLOAT, len(channels), rate, rate * block, block, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(payload)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(payload)) + payload)


def cut(source, target, start_s, length_s, channel_count):
    rate, channels = read_wav(source)
    start = round(float(start_s) * rate)
    end = start + round(float(length_s) * rate)
    if end > len(channels[0]):
        raise SystemExit(f"{source}: shorter than {start_s} + {length_s} s")
    part = channels[0][start:end]
    write_float_wav(target, rate, [part] * int(channel_count))
    return 0


def db(x):
    return 20.0 * math.log10(x) if x > 0.0 else -math.inf


def compare(path_a, path_b, tolerance):
    rate_a, a = read_wav(path_a)
    rate_b, b = read_wav(path_b)
    if rate_a != rate_b or len(a) != len(b) or len(a[0]) != len(b[0]):
        print(f"the renders differ in shape: {rate_a} Hz x {len(a)} x {len(a[0])} "
              f"against {rate_b} Hz x {len(b)} x {len(b[0])}")
        return 1
    peak, where, level = 0.0, (0, 0), 0.0
    for c, (xa, xb) in enumerate(zip(a, b)):
        for k, (va, vb) in enumerate(zip(xa, xb)):
            level = max(level, abs(va))
            difference = abs(va - vb)
            if math.isnan(difference):
                difference = math.inf
            if difference > peak:
                peak, where = difference, (c, k)
    print(f"{len(a)} channels x {len(a[0])} samples at {rate_a} Hz; output peak {level:.6f} "
          f"({db(level):.1f} dBFS)")
    print(f"peak difference {peak:.3e} ({db(peak):.1f} dBFS) at channel {where[0]}, sample {where[1]}; "
          f"tolerance {float(tolerance):.1e}")
    return 0 if peak <= float(tolerance) else 1


def main(argv):
    if len(argv) == 7 and argv[1] == "cut":
        return cut(*argv[2:])
    if len(argv) == 5 and argv[1] == "compare":
        return compare(*argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
