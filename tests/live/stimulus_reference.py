#!/usr/bin/env python3
"""Independent checks of a stimulus from its samples (float64 in FILE).

noise: the spectrum of one period (PERIOD samples) as a periodogram, averaged over the
1/3-octave bands of the base-2 series (centres 1000 Hz * 2^(n/3)) from 20 Hz to 20 kHz;
prints the slope of the band densities in dB per octave fitted by least squares, and the
largest deviation of a band from the line of SLOPE dB per octave through their mean.

sweep: the instantaneous frequency, below 1 kHz from the zero crossings, above from the
analytic signal's phase (scipy.signal.hilbert) over +-5 ms, against F1 * (F2/F1)^(t/T) between
5 % and 95 % of the sweep and below 0.45 of the rate: prints the largest relative deviation; and the samples against
scipy.signal.chirp's logarithmic law with the given amplitude, outside the fades.

usage: stimulus_reference.py FILE noise RATE PERIOD SLOPE
       stimulus_reference.py FILE sweep RATE F1 F2 T AMPLITUDE FADE_SAMPLES
"""
import sys
import numpy as np
from scipy import signal

x = np.fromfile(sys.argv[1], dtype='<f8')
kind, rate = sys.argv[2], float(sys.argv[3])

if kind == 'noise':
    period, slope = int(sys.argv[4]), float(sys.argv[5])
    f, p = signal.periodogram(x[:period], fs=rate, window='boxcar', scaling='density')
    centres = 1000 * 2.0 ** (np.arange(-17, 14) / 3)
    density = []
    for fc in centres:
        band = (f >= fc * 2 ** (-1 / 6)) & (f < fc * 2 ** (1 / 6))
        density.append(np.mean(p[band]))
    db = 10 * np.log10(np.array(density))
    octaves = np.log2(centres / 1000)
    fitted = np.polyfit(octaves, db, 1)[0]
    line = slope * octaves
    deviation = db - line
    deviation -= np.mean(deviation)
    print('slope %.17g' % fitted)
    print('deviation %.17g' % np.max(np.abs(deviation)))
elif kind == 'sweep':
    f1, f2, T, amplitude, fade = (float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]),
                                  float(sys.argv[7]), int(sys.argv[8]))
    length = int(round(T * rate))
    sweep = x[:length]
    law = lambda t: f1 * (f2 / f1) ** (t / T)
    inside = lambda t, low, high: (t > 0.05 * T) & (t < 0.95 * T) & (law(t) >= low) & (law(t) < high)
    # Below 1 kHz, where a log sweep's frequency changes much within a cycle and the analytic
    # signal's phase strays from the sine's, half a cycle between zero crossings.
    s = np.signbit(sweep)
    i = np.nonzero(s[1:] != s[:-1])[0]
    crossing = (i - sweep[i] / (sweep[i + 1] - sweep[i])) / rate
    t = 0.5 * (crossing[1:] + crossing[:-1])
    estimate = 0.5 / np.diff(crossing)
    low = inside(t, 0, 1000)
    worst = np.max(np.abs(estimate[low] / law(t[low]) - 1), initial=0)
    # Above, where a cycle spans few samples, the analytic signal's phase over +-5 ms.
    phase = np.unwrap(np.angle(signal.hilbert(sweep)))
    m = int(rate * 0.005)
    n = np.arange(m, length - m)
    estimate = (phase[n + m] - phase[n - m]) * rate / (2 * np.pi * 2 * m)
    t = n / rate
    high = inside(t, 1000, 0.45 * rate)
    worst = max(worst, np.max(np.abs(estimate[high] / law(t[high]) - 1), initial=0))
    print('frequency %.17g' % worst)
    tt = np.arange(length) / rate
    chirp = amplitude * signal.chirp(tt, f0=f1, t1=T, f1=f2, method='logarithmic', phi=-90)
    body = slice(fade, length - fade)
    print('samples %.17g' % (np.max(np.abs(sweep[body] - chirp[body])) / amplitude))
else:
    sys.exit('unknown kind ' + kind)
