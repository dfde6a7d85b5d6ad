#!/usr/bin/env python3
"""A pair of channels for the delay tests: ChA white noise, ChB the same noise delayed by D
samples (a fraction of a sample too) through the exact band-limited delay, a phase ramp over
the FFT of a record long enough that its circular wrap lies far outside the blocks written.
With --pink the noise falls 3 dB an octave (its spectrum weighted by 1/sqrt(f)); with --snr,
independent white noise is added to ChB that many dB below the signal.

Writes LENGTH samples of each channel (float64) to OUT_DIR/a.bin and OUT_DIR/b.bin.

usage: delay_reference.py OUT_DIR LENGTH DELAY SEED [--snr DB] [--pink]
"""
import argparse
import numpy as np

parser = argparse.ArgumentParser()
parser.add_argument('out')
parser.add_argument('length', type=int)
parser.add_argument('delay', type=float)
parser.add_argument('seed', type=int)
parser.add_argument('--snr', type=float)
parser.add_argument('--pink', action='store_true')
args = parser.parse_args()
out, length, delay, seed = args.out, args.length, args.delay, args.seed
rng = np.random.default_rng(seed)
margin = 4096 + int(abs(delay)) * 2
total = length + 2 * margin
total += total % 2
x = rng.normal(0, 1, total)
spectrum = np.fft.rfft(x)
f = np.fft.rfftfreq(total)  # cycles per sample
if args.pink:
    spectrum[0] = 0
    spectrum[1:] /= np.sqrt(f[1:] / f[1])
    x = np.fft.irfft(spectrum, total)
shifted = spectrum * np.exp(-2j * np.pi * f * delay)
shifted[-1] = shifted[-1].real  # the Nyquist line stays real
y = np.fft.irfft(shifted, total)
a = x[margin:margin + length]
b = y[margin:margin + length]
if args.snr is not None:
    b = b + rng.normal(0, np.std(b) * 10 ** (-args.snr / 20), length)
a.astype('<f8').tofile(out + '/a.bin')
b.astype('<f8').tofile(out + '/b.bin')
