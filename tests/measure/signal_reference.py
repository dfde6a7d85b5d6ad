#!/usr/bin/env python3
"""Independent references for the signal readings, from the definitions themselves.

Makes a sine with its 2nd and 3rd harmonics and white noise, writes the samples (float64),
and the numbers the standards define, computed from what was put in: the fundamental's and
harmonics' powers from their amplitudes, the noise's from its own samples within the analyzed
band (Parseval over its Fourier transform), THD, THD+N (AES17: the residual over the total),
SNR and SINAD.

usage: signal_reference.py OUT_DIR N FRAMES RATE FREQUENCY NOISE_RMS SEED
"""
import sys
import numpy as np

out, n, frames, rate, f, sigma, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), \
    float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7])
amplitudes = {1: 1.0, 2: 0.01, 3: 0.005}
length = n * frames
t = np.arange(length) / rate
rng = np.random.default_rng(seed)
noise = rng.normal(0, sigma, length)
x = noise.copy()
for h, a in amplitudes.items():
    x += a * np.sin(2 * np.pi * h * f * t + 0.3 * h)
x.astype('<f8').tofile(out + '/signal.bin')

# The analyzed band: lines 0 ... K = 100 N / 256, df = rate / N apart.
top = 100 * n // 256 * rate / n
spectrum = np.fft.rfft(noise)
freqs = np.fft.rfftfreq(length, 1 / rate)
band = (freqs > 0) & (freqs <= top)
noise_power = np.sum(2 * np.abs(spectrum[band]) ** 2) / length ** 2

fundamental = amplitudes[1] ** 2 / 2
harmonics = sum(a ** 2 / 2 for h, a in amplitudes.items() if h > 1)
residual = harmonics + noise_power
with open(out + '/reference.txt', 'w') as r:
    r.write('thd %.17g\n' % np.sqrt(harmonics / fundamental))
    r.write('thdn %.17g\n' % np.sqrt(residual / (fundamental + residual)))
    r.write('snr %.17g\n' % (10 * np.log10(fundamental / noise_power)))
    r.write('sinad %.17g\n' % (10 * np.log10((fundamental + residual) / residual)))
    r.write('level %.17g\n' % np.sqrt(fundamental))
    r.write('frequency %.17g\n' % f)
