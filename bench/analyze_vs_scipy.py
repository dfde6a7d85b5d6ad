#!/usr/bin/python3
"""Runs tavo-analyze --method fft and scipy.signal (csd + welch + coherence) on the same
10-minute 48 kHz stereo 16-bit WAVE, and prints the time ratio, the peak memory of both and
the largest relative difference of their transfer functions and coherences.

Usage: bench/analyze_vs_scipy.py [path/to/tavo-analyze] [--minutes M]

Scaling: with w the HANI window and S = sum(w), scipy's one-sided 'spectrum' densities relate
to the analyzer's lines k = 0 ... K by pwrsp = Pxx * 2 S^2 / N^2 (k >= 1; S^2 / N^2 at k = 0),
crsre + j crsim = Pxy * the same factor (no conjugation: both are conj(A) B in FFT terms), so
XFER (REAL + j IMAG) = Pxy / Pxx and COH = the coherence, line k at k * fs / N Hz. scipy is
given the analyzer's window array and detrend=False, as the analyzer neither detrends nor
uses another window.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

N = 1024
HOP = 512
FS = 48000


def make_wave(path, minutes):
    """ChA: white noise; ChB: ChA through a short filter plus a little noise of its own."""
    rng = np.random.default_rng(15)
    points = int(minutes * 60 * FS)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(FS)
        tail = np.zeros(2)
        piece = FS * 10
        for start in range(0, points, piece):
            n = min(piece, points - start)
            a = 0.25 * rng.standard_normal(n)
            ext = np.concatenate([tail, a])
            b = 0.5 * ext[2:] + 0.3 * ext[1:-1] - 0.1 * ext[:-2] + 0.01 * rng.standard_normal(n)
            tail = ext[-2:]
            frames = np.stack([a, b], 1).clip(-1, 32767 / 32768)
            w.writeframes(np.round(frames * 32768).astype("<i2").tobytes())


def timed(cmd, stdout=subprocess.DEVNULL):
    """Runs cmd under /usr/bin/time -v; returns (seconds, peak RSS in MB)."""
    t0 = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdout=stdout, stderr=subprocess.PIPE,
                          text=True)
    seconds = time.perf_counter() - t0
    if done.returncode != 0:
        sys.exit("failed: " + " ".join(cmd) + "\n" + done.stderr)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))
    return seconds, peak / 1024


def read_rows(path):
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    return np.array([float(x) for x in lines[6:] if x])


SCIPY_PEER = r"""
import sys, numpy as np
from scipy.io import wavfile
from scipy import signal
fs, data = wavfile.read(sys.argv[1])
a = data[:, 0] / 32768.0
b = data[:, 1] / 32768.0
n, hop = int(sys.argv[2]), int(sys.argv[3])
w = (1 - np.cos(6.283185307 * np.arange(n) / n)) / 2
kw = dict(fs=fs, window=w, nperseg=n, noverlap=n - hop, detrend=False)
f, pxy = signal.csd(a, b, scaling="spectrum", **kw)
f, pxx = signal.welch(a, scaling="spectrum", **kw)
f, coh = signal.coherence(a, b, **kw)
np.savez(sys.argv[4], pxy=pxy, pxx=pxx, coh=coh, w=w)
"""


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("program", nargs="?",
                        default=os.path.join(here, "..", "build", "tavo-analyze"))
    parser.add_argument("--minutes", type=float, default=10)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        rec = os.path.join(tmp, "recording.wav")
        make_wave(rec, args.minutes)
        size_mb = os.path.getsize(rec) / 2**20
        print(f"recording: {args.minutes:g} min, {FS} Hz stereo 16-bit, {size_mb:.0f} MB")

        common = [args.program, rec, "--method", "fft", "--n", str(N), "--window", "HANI",
                  "--hop", str(HOP), "--average", "pwr"]
        runs = {"xre": ["--mode", "XFER", "--view", "REAL"],
                "xim": ["--mode", "XFER", "--view", "IMAG"],
                "coh": ["--mode", "COH"]}
        tavo_time, tavo_peak = 0.0, 0.0
        for name, extra in runs.items():
            s, m = timed(common + extra + ["--out", os.path.join(tmp, name + ".csv")])
            tavo_time += s
            tavo_peak = max(tavo_peak, m)

        peer = os.path.join(tmp, "peer.py")
        with open(peer, "w") as f:
            f.write(SCIPY_PEER)
        result = os.path.join(tmp, "scipy.npz")
        scipy_time, scipy_peak = timed([sys.executable, peer, rec, str(N), str(HOP), result])

        ref = np.load(result)
        k = 100 * N // 256
        h_ref = ref["pxy"][: k + 1] / ref["pxx"][: k + 1]
        h = read_rows(os.path.join(tmp, "xre.csv")) + 1j * read_rows(os.path.join(tmp, "xim.csv"))
        coh = read_rows(os.path.join(tmp, "coh.csv"))
        pxx = ref["pxx"][: k + 1]
        keep = pxx > 1e-12 * pxx.max()
        dh = np.max(np.abs(h - h_ref)[keep] / np.abs(h_ref)[keep])
        dc = np.max(np.abs(coh - ref["coh"][: k + 1])[keep] / np.abs(ref["coh"][: k + 1])[keep])

        print(f"tavo-analyze --method fft (XFER REAL, XFER IMAG, COH: 3 runs): {tavo_time:.2f} s, "
              f"peak {tavo_peak:.1f} MB")
        print(f"scipy csd + welch + coherence: {scipy_time:.2f} s, peak {scipy_peak:.1f} MB")
        print(f"speed ratio scipy / tavo-analyze: {scipy_time / tavo_time:.2f}x")
        print(f"max relative difference: XFER {dh:.2e}, COH {dc:.2e} "
              f"(lines with power above 1e-12 of the maximum)")

        # The window's own transforms on the same recording, for their throughput.
        frames_total = (int(args.minutes * 60 * FS) - N) // HOP + 1
        for method, frames in (("fast", frames_total), ("normal", 2000)):
            s, m = timed(common[:3] + [method] + common[4:] + ["--mode", "XFER", "--frames",
                                                               str(frames)])
            print(f"--method {method}: {frames / s:.0f} frames/s ({frames} frames, "
                  f"peak {m:.1f} MB)")
        s, m = timed(common + ["--mode", "XFER"])
        print(f"--method fft: {frames_total / s:.0f} frames/s ({frames_total} frames)")


if __name__ == "__main__":
    main()
