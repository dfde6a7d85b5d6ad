#!/usr/bin/python3
"""Prints scipy's periodic windows for the test WindowShapeReference.

    window_shapes_reference.py NAME BETA N...

NAME is a scipy.signal.windows function (hamming, blackmanharris, flattop, kaiser); BETA is
Kaiser's β (ignored by the others). For each N it prints the coherent gain (mean weight), the
equivalent noise bandwidth in lines (N·Σw²/(Σw)²), then the N weights, one number a line.
"""
import sys

import numpy as np
from scipy.signal import windows

name, beta = sys.argv[1], float(sys.argv[2])
for n in map(int, sys.argv[3:]):
    if name == "kaiser":
        w = windows.kaiser(n, beta, sym=False)
    else:
        w = getattr(windows, name)(n, sym=False)
    print(repr(float(np.mean(w))))
    print(repr(float(n * np.sum(w * w) / np.sum(w) ** 2)))
    for v in w:
        print(repr(float(v)))
