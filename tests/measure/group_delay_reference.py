#!/usr/bin/env python3
"""A known filter's transfer function with scipy's own group delay, for the group delay tests.

The filter: a 4th-order Butterworth low-pass at 1 kHz in series with a 2nd-order all-pass at
5 kHz (Q 2), at RATE. For lines 0 ... K, DF = RATE / (2K) apart, writes (float64)
DIR/h.bin      the frequency response from scipy.signal.freqz, real and imaginary interleaved
DIR/phase.bin  np.unwrap of its angle, in degrees
DIR/delay.bin  scipy.signal.group_delay, in milliseconds

usage: group_delay_reference.py DIR K RATE
"""
import sys
import numpy as np
from scipy import signal

folder, k, rate = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
b1, a1 = signal.butter(4, 1000, fs=rate)
w0 = 2 * np.pi * 5000 / rate
alpha = np.sin(w0) / (2 * 2.0)
a2 = np.array([1 + alpha, -2 * np.cos(w0), 1 - alpha])
a2 /= a2[0]
b2 = a2[::-1]
b, a = np.convolve(b1, b2), np.convolve(a1, a2)
f = np.arange(k + 1) * rate / (2 * k)
_, h = signal.freqz(b, a, worN=f, fs=rate)
_, gd = signal.group_delay((b, a), w=f, fs=rate)
h.astype(np.complex128).tofile(folder + '/h.bin')
np.degrees(np.unwrap(np.angle(h))).astype('<f8').tofile(folder + '/phase.bin')
(gd / rate * 1000).astype('<f8').tofile(folder + '/delay.bin')
