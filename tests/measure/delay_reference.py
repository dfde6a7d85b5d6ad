#!/usr/bin/env python3
"""A pair of channels for the delay tests: ChA white noise, ChB the same noise delayed by D
samples (a fraction of a sample too) through the exact band-limited delay, a phase ramp over
the FFT of a record long enough that its circular wrap lies far outside the blocks written.
Optionally independent noise is added to ChB at SNR dB below the signal.

Writes LENGTH samples of each channel (float64) to OUT_DIR/a.bin and OUT_DIR/b.bin.

usage: delay_reference.py OUT_DIR LENGTH DELAY SEED [SNR_DB]
"""
import sys
import numpy as np

out, length, delay, seed = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
rng = np.random.default_rng(seed)
margin = 4096 + int(abs(delay)) * 2
total = length + 2 * margin
total += total % 2
x = rng.normal(0, 1, total)
spectrum = np.fft.rfft(x)
f = np.fft.rfftfreq(total)  # cycles per sample
shifted = spectrum * np.exp(-2j * np.pi * f * delay)
shifted[-1] = shifted[-1].real  # the Nyquist line stays real
y = np.fft.irfft(shifted, total)
a = x[margin:margin + length]
b = y[margin:margin + length]
if len(sys.argv) > 5:
    snr = float(sys.argv[5])
    b = b + rng.normal(0, 10 ** (-snr / 20), length)
a.astype('<f8').tofile(out + '/a.bin')
b.astype('<f8').tofile(out + '/b.bin')
