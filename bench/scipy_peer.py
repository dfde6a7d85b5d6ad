#!/usr/bin/python3
"""The scipy side of bench/analyze_vs_scipy.py: what tavo-analyze computes and writes, done with
scipy.signal.

Usage: bench/scipy_peer.py RECORDING.wav N HOP [--stft] XFER=OUT.csv COH=OUT.csv (either or both)

Every frame of N points starting every HOP points, HANI window (the analyzer's array, no
detrending), power and cross spectra averaged over all frames, lines 0 ... K = 100 N / 256
written in the layout SAVE writes, with the same number format:
  XFER  the H1 estimate csd(a, b) / welch(a), as tavo-analyze --mode NYQ writes it (REAL,IMAG)
  COH   |csd(a, b)|^2 / (welch(a) welch(b)), as tavo-analyze --mode COH writes it and as
        scipy.signal.coherence computes it (it calls the same three functions)
Each spectrum is computed once, however many files use it. scipy's welch and csd transform
their channels anew on every call (ChA twice for XFER; four transforms per frame for COH).
With --stft each channel is transformed once by stft and the spectra of lines 0 ... K are
averaged from those: the arithmetic of tavo-analyze.
"""
import sys

import numpy as np
from scipy import signal
from scipy.io import wavfile

CAPTION = "TAVO - Ver.1.3\u03b2"
END = "\r\n"


def gtext(x):
    """The analyzer's number format: 15 significant digits, trailing zeros dropped."""
    if x == 0:
        return "0"
    mant, e, exp = f"{x:.15G}".partition("E")
    if "." in mant:
        mant = mant.rstrip("0").rstrip(".")
    return mant + e + exp


def ratio(num, div):
    return "Err_DivisionByZero" if div == 0 else gtext(num / div)


def spectra(a, b, k, kw, once, cross_power):
    """Averaged power spectra of a (and of b when cross_power) and the cross spectrum, lines
    0 ... k; pyy is None unless asked for."""
    if once:
        # Columns are the frames; the scaling (1 / sum(w)) cancels in XFER and COH.
        _, _, za = signal.stft(a, boundary=None, padded=False, **kw)
        _, _, zb = signal.stft(b, boundary=None, padded=False, **kw)
        za, zb = za[: k + 1], zb[: k + 1]
        pxx = np.mean(za.real**2 + za.imag**2, axis=1)
        pyy = np.mean(zb.real**2 + zb.imag**2, axis=1) if cross_power else None
        return pxx, pyy, np.mean(np.conj(za) * zb, axis=1)
    _, pxx = signal.welch(a, **kw)
    _, pyy = signal.welch(b, **kw) if cross_power else (None, None)
    _, pxy = signal.csd(a, b, **kw)
    return pxx[: k + 1], None if pyy is None else pyy[: k + 1], pxy[: k + 1]


def main():
    path, n, hop = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    once = "--stft" in sys.argv[4:]
    outputs = dict(arg.split("=", 1) for arg in sys.argv[4:] if arg != "--stft")
    if not outputs or not set(outputs) <= {"XFER", "COH"}:
        sys.exit(__doc__)
    fs, data = wavfile.read(path)
    a = data[:, 0] / 32768.0
    b = data[:, 1] / 32768.0
    w = (1 - np.cos(6.283185307 * np.arange(n) / n)) / 2
    kw = dict(fs=fs, window=w, nperseg=n, noverlap=n - hop, detrend=False)
    k = 100 * n // 256
    pxx, pyy, pxy = spectra(a, b, k, kw, once, "COH" in outputs)

    head = [CAPTION, "//f[Hz]", gtext(fs / n), "//K[line]", f"//{k}"]
    for what, out in outputs.items():
        if what == "XFER":
            rows = ["Nyquist", "XFER_REAL,XFER_IMAG"]
            rows += [ratio(pxy[i].real, pxx[i]) + "," + ratio(pxy[i].imag, pxx[i])
                     for i in range(k + 1)]
        else:
            coh = np.abs(pxy) ** 2 / pxx / pyy
            rows = ["COH CROSS_MAG"] + [gtext(c) for c in coh]
        with open(out, "w", newline="", encoding="utf-8") as f:
            f.write(END.join(head + rows) + END)


if __name__ == "__main__":
    main()
