#!/usr/bin/python3
"""Checks a spectrogram table of tavo-analyze against numpy.

Usage: spectrogram_reference.py WAVE CSV N HOP START FRAMES WINDOW SIGNAL TOLERANCE [peak]
Reads the 16-bit stereo WAVE (samples / 32768, as the analyzer reads them), cuts the frames
the table should hold (N points, a frame start every HOP points from START, at most FRAMES of
them, 0 for all) and recomputes each frame's line from its definition: line 0 the mean, line
k the Fourier sum 2·|Σ x·w·e^(−j2πki/N)|/N, for k = 0 … K = 100·N/256, with the window w
(RECT: 1; HANI: (1 − cos(6.283185307·i/N))/2). SIGNAL ChA or ChB gives 10·log10 of the line's
power, COH the frame's coherence |A·conj(B)|² / (|A|²·|B|²). Exit status 0 when the heading,
the times and every level agree: powers within TOLERANCE relative (to their own value, or
with "peak" to the frame's largest), coherence within TOLERANCE.
"""
import sys
import wave

import numpy as np

path, csv, N, hop, start, frames, window, signal, tolerance = sys.argv[1:10]
tolerance = float(tolerance)
of_peak = sys.argv[10:] == ["peak"]
N, hop, start, frames = int(N), int(hop), int(start), int(frames)
K = 100 * N // 256

with wave.open(path) as w:
    rate = w.getframerate()
    raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2) / 32768.0

count = (len(raw) - start - N) // hop + 1
if frames > 0:
    count = min(count, frames)
win = np.ones(N)
if window == "HANI":
    win = (1 - np.cos(6.283185307 * np.arange(N) / N)) / 2
scale = np.full(K + 1, 2.0 / N)
scale[0] = 1.0 / N

lines = open(csv).read().split("\n")
assert lines[-1] == "", "no line end after the last row"
lines = lines[:-1]
unit = "coherence" if signal == "COH" else "dBV"
assert lines[0] == f"TAVO spectrogram,{signal},{unit}", lines[0]
freqs = np.array([float(x) for x in lines[1].split(",")[1:]])
assert len(freqs) == K + 1, (len(freqs), K + 1)
assert np.allclose(freqs, np.arange(K + 1) * rate / N, rtol=1e-9, atol=0), "frequencies"
rows = lines[2:]
assert len(rows) == count, (len(rows), count)

worst = 0.0
for f, row in enumerate(rows):
    values = row.split(",")
    first = start + f * hop
    assert abs(float(values[0]) - first / rate) <= 1e-9 * max(1, first / rate), (f, values[0])
    got = np.array([float(x) for x in values[1:]])
    X = [np.fft.fft(raw[first : first + N, ch] * win)[: K + 1] * scale for ch in range(2)]
    if signal == "COH":
        cross = X[0] * np.conj(X[1])
        want = np.abs(cross) ** 2 / (np.abs(X[0]) ** 2 * np.abs(X[1]) ** 2)
        err = np.max(np.abs(got - want))
    else:
        power = np.abs(X[0 if signal == "ChA" else 1]) ** 2
        norm = np.max(power) if of_peak else power
        err = np.max(np.abs(10 ** (got / 10) - power) / norm)
    worst = max(worst, err)
    assert err <= tolerance, (f, err)
print(f"{len(rows)} frames of {K + 1} lines, largest difference {worst:.3g}")
