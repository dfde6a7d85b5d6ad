#!/usr/bin/python3
"""Checks the analyzer's long frames against numpy.

Reads the binary dumps the test LongFrameReference writes into DIR (float64, native order)
and recomputes every quantity from the raw frames with numpy's own FFT and the definitions
the analyzer uses: the Hann weights with the constant 6.283185307, lines 0 … K = 100·N/256
(line 0 the mean, the others twice the Fourier sums over N, the imaginary part the sine sums),
power and cross spectra averaged over the frames, the transfer function and coherence from
them, the correlations as cosine/sine sums over the lines, the inverse transforms.
Exit status 0 when all agree within 1e-9 of each quantity's full scale.
"""
import sys
import numpy as np

d = sys.argv[1]


def load(name):
    return np.fromfile(f"{d}/{name}.bin", dtype=np.float64)


meta = load("meta")
N, frames = int(meta[0]), int(meta[1])
K = 100 * N // 256
raw = load("frames").reshape(frames, 2, N)
n = np.arange(N)
w = (1 - np.cos(6.283185307 * n / N)) / 2
scale = np.full(K + 1, 2.0 / N)
scale[0] = 1.0 / N

pa = np.zeros(K + 1)
pb = np.zeros(K + 1)
cr = np.zeros(K + 1)
ci = np.zeros(K + 1)
for f in range(frames):
    X = [np.fft.fft(raw[f, ch] * w)[: K + 1] for ch in range(2)]
    re = [X[ch].real * scale for ch in range(2)]
    im = [-X[ch].imag * scale for ch in range(2)]
    pa += re[0] ** 2 + im[0] ** 2
    pb += re[1] ** 2 + im[1] ** 2
    cr += re[0] * re[1] + im[0] * im[1]
    ci += re[1] * im[0] - re[0] * im[1]
pa /= frames
pb /= frames
cr /= frames
ci /= frames
xfer = (cr + 1j * ci) / pa
coh = (cr**2 + ci**2) / (pa * pb)


def lag_sums(a0, c):
    """a0 + Σ_{k=1…K} Re(c_k·e^(+j2πkL/N)) for L = −N/2 … N/2."""
    Y = np.zeros(N // 2 + 1, dtype=complex)
    Y[0] = a0
    Y[1 : K + 1] = c[1:] / 2
    s = np.fft.irfft(Y, N) * N
    lags = np.arange(-N // 2, N // 2 + 1)
    return s[lags % N]


def time_sums(a0, c):
    """a0 + Σ_{k=1…K} Re(c_k·e^(+j2πki/N)) for i = 0 … N − 1."""
    Y = np.zeros(N // 2 + 1, dtype=complex)
    Y[0] = a0
    Y[1 : K + 1] = c[1:] / 2
    return np.fft.irfft(Y, N) * N


# The last frame's complex spectrum of ChA (pwr sp averaging keeps the frame's own).
XA = np.fft.fft(raw[-1, 0] * w)[: K + 1]
ra, ia = XA.real * scale, -XA.imag * scale
hre, him = xfer.real.copy(), xfer.imag.copy()

expected = {
    "pwrsp_a": pa,
    "pwrsp_b": pb,
    "crsre": cr,
    "crsim": ci,
    "xfer_re": xfer.real,
    "xfer_im": xfer.imag,
    "coh": coh,
    "specre_a": ra,
    "specim_a": ia,
    "corr_a": lag_sums(0.5 * pa[0], pa),
    "corr_b": lag_sums(0.5 * pb[0], pb),
    "corr_cross": lag_sums(0.5 * cr[0], cr + 1j * ci),
    # x(i) = re0 + Σ re·cos + im·sin: the lines enter as re − j·im.
    "ifft_spec_a": time_sums(ra[0], ra - 1j * ia),
    # h(i) = (H0 + 2·Σ Re H·cos − Im H·sin) / (K + 1).
    "ifft_xfer": time_sums(hre[0], 2 * (hre + 1j * him)) / (K + 1),
}
bad = 0
for name, ref in expected.items():
    got = load(name)
    if got.shape != ref.shape:
        print(f"{name}: {got.shape} values, numpy {ref.shape}")
        bad += 1
        continue
    err = np.max(np.abs(got - ref)) / np.max(np.abs(ref))
    print(f"N={N} {name}: {err:.2e}")
    if not err <= 1e-9:
        bad += 1
sys.exit(1 if bad else 0)
