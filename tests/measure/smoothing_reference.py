#!/usr/bin/env python3
"""Fractional-octave smoothing computed directly, band by band, for the smoothing tests.

Reads lines 0 ... K of a magnitude spectrum (DIR/magnitude.bin) and of a complex one
(DIR/complex.bin, real and imaginary parts interleaved), float64. For each fraction b given,
line k >= 1 becomes the mean over the lines i with k / 2^(1/(2b)) <= i <= k * 2^(1/(2b)),
1 <= i <= K: magnitudes as the root of the mean of their squares, complex values as their
complex mean; line 0 is kept. Writes DIR/magnitude_B.bin and DIR/complex_B.bin.

usage: smoothing_reference.py DIR K B...
"""
import math
import sys
import numpy as np

folder, k = sys.argv[1], int(sys.argv[2])
magnitude = np.fromfile(folder + '/magnitude.bin', dtype='<f8')
values = np.fromfile(folder + '/complex.bin', dtype='<f8').view(np.complex128)
assert len(magnitude) == k + 1 and len(values) == k + 1
for b in map(int, sys.argv[3:]):
    up = 2.0 ** (1.0 / (2.0 * b))
    smooth_magnitude = magnitude.copy()
    smooth_complex = values.copy()
    for line in range(1, k + 1):
        first = max(1, math.ceil(line / up))
        last = min(k, math.floor(line * up))
        band = slice(first, last + 1)
        smooth_magnitude[line] = np.sqrt(np.mean(magnitude[band] ** 2))
        smooth_complex[line] = np.mean(values[band])
    smooth_magnitude.astype('<f8').tofile('%s/magnitude_%d.bin' % (folder, b))
    smooth_complex.astype(np.complex128).tofile('%s/complex_%d.bin' % (folder, b))
