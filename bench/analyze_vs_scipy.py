#!/usr/bin/python3
"""Times tavo-analyze --method fft against scipy.signal on the same 10-minute 48 kHz stereo
16-bit WAVE, both sides computing the same spectra and writing the same CSV files, and prints
one Markdown table.

Usage: bench/analyze_vs_scipy.py [path/to/tavo-analyze] [--minutes M] [--repeat R]
The program defaults to the Release build that scripts/bench.sh makes (build-rel/); build it
alone with BUILD_DIR=build-rel BUILD_TYPE=Release ./scripts/build.sh.

Both sides cut the same frames (N points every HOP = N / 2 points, HANI window, no
detrending), average the power and cross spectra over all of them and write lines
0 ... K = 100 N / 256 in the layout SAVE writes, the same CSV files (bench/scipy_peer.py is the
scipy side):

  XFER        tavo-analyze --mode NYQ (XFER REAL and IMAG in one file); scipy welch(a) and
              csd(a, b), H1 = csd / welch
  COH         tavo-analyze --mode COH; scipy welch(a), welch(b) and csd(a, b), as
              scipy.signal.coherence does
  XFER + COH  both files: two tavo-analyze runs (one file each), one scipy run that computes
              each spectrum once and writes both

scipy takes two forms: its functions (welch and csd transform their channels anew on every
call), and stft, which transforms each channel once, as tavo-analyze does.

Each side is timed by its CPU time (user + system of whole commands: start-up, reading the
WAVE, the analysis and writing the CSV included), R times, the sides taking turns; the table
gives the medians. CPU time rather than the wall clock, because on a shared, busy machine the
wall clock mostly measures the wait for a core; no side uses more than one thread, so on an
idle machine the two agree.

The last column is the largest relative difference between the two sides' values over all
lines (complex for XFER); above 1e-9 the script stops, as the two sides would not be computing
the same thing. The fast and normal rows are the window's own transforms (N = 1024 only, no
scipy peer) over the first frames of the same recording.

Scaling, should the spectra themselves be compared: with w the HANI window and S = sum(w),
scipy's one-sided 'spectrum' densities relate to the analyzer's lines by
pwrsp = Pxx * 2 S^2 / N^2 (k >= 1; S^2 / N^2 at k = 0) and crsre + j crsim = Pxy * the same
factor (both are conj(A) B in FFT terms); line k lies at k * fs / N Hz.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import wave

import numpy as np

FS = 48000
HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "scipy_peer.py")
# (outputs, N, hop) with scipy peers; then (method, most frames) of the window's transforms.
CASES = [(outputs, n, n // 2) for n in (1024, 65536)
         for outputs in (["XFER"], ["COH"], ["XFER", "COH"])]
WINDOW_METHODS = [("fast", 20000), ("normal", 2000)]
TAVO_MODE = {"XFER": "NYQ", "COH": "COH"}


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
    return points


def timed(cmd):
    """Runs cmd under /usr/bin/time; returns (CPU seconds, user and system, and peak resident
    size in MB). /usr/bin/time rather than this process's own wait, as a child of this process
    inherits its resident size as a peak."""
    done = subprocess.run(["/usr/bin/time", "-f", "%U %S %M"] + cmd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("failed: " + " ".join(cmd) + "\n" + done.stderr)
    user, system, peak = done.stderr.strip().splitlines()[-1].split()
    return float(user) + float(system), int(peak) / 1024


def measure(sides, repeat):
    """Runs each side (a list of commands, one after the other) in turn, repeat times; per side
    the median of its total time and the largest peak of any of its commands."""
    runs = [[] for _ in sides]
    for _ in range(repeat):
        for commands, got in zip(sides, runs):
            times = [timed(cmd) for cmd in commands]
            got.append((sum(s for s, _ in times), max(m for _, m in times)))
    return [(statistics.median(s for s, _ in got), max(m for _, m in got)) for got in runs]


def read_csv(path):
    """The file's head (everything up to the first value row) and its values, one per line
    (complex for REAL,IMAG rows)."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    first = next(i for i in range(5, len(lines)) if re.match(r"^[-\d]", lines[i]))
    values = []
    for row in lines[first:]:
        if row:
            parts = [float(x) for x in row.split(",")]
            values.append(parts[0] + 1j * parts[1] if len(parts) == 2 else parts[0])
    return lines[:first], np.array(values)


# Beyond this the two sides are not computing the same thing, and their times say nothing.
AGREEMENT = 1e-9


def largest_difference(tavo_csv, scipy_csv):
    head, got = read_csv(tavo_csv)
    ref_head, ref = read_csv(scipy_csv)
    if head != ref_head or got.shape != ref.shape:
        sys.exit(f"the two files differ in layout: {tavo_csv} {scipy_csv}\n{head}\n{ref_head}")
    keep = ref != 0
    diff = float(np.max(np.abs(got - ref)[keep] / np.abs(ref)[keep]))
    if not diff <= AGREEMENT:
        sys.exit(f"{tavo_csv} and {scipy_csv} differ by {diff:.1e} (relative)")
    return diff


def seconds_text(s):
    return f"{s:.2f} s" if s < 10 else f"{s:.1f} s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?",
                        default=os.path.join(HERE, "..", "build-rel", "tavo-analyze"))
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        sys.exit(f"{args.program} is missing: build it first "
                 "(BUILD_DIR=build-rel BUILD_TYPE=Release ./scripts/build.sh)")

    with tempfile.TemporaryDirectory() as tmp:
        rec = os.path.join(tmp, "recording.wav")
        points = make_wave(rec, args.minutes)
        size_mb = os.path.getsize(rec) / 2**20
        print(f"recording: {args.minutes:g} min, {FS} Hz stereo 16-bit, {size_mb:.0f} MB; "
              f"CPU time of whole commands, median of {args.repeat} runs "
              f"(load average {os.getloadavg()[0]:.0f} at the start)")
        print()
        print("| case | frames | tavo-analyze | scipy.signal functions | ratio "
              "| scipy.signal.stft | ratio | frames/s: tavo-analyze / functions / stft "
              "| peak memory: tavo-analyze / functions / stft "
              "| largest relative difference: functions / stft |")
        print("|---|---|---|---|---|---|---|---|---|---|")

        for outputs, n, hop in CASES:
            frames = (points - n) // hop + 1
            files = {side: {what: os.path.join(tmp, f"{side}-{what}.csv") for what in outputs}
                     for side in ("tavo", "functions", "stft")}
            tavo = [[args.program, rec, "--method", "fft", "--n", str(n), "--window", "HANI",
                     "--hop", str(hop), "--average", "pwr", "--mode", TAVO_MODE[what],
                     "--out", files["tavo"][what]] for what in outputs]
            peer = [sys.executable, PEER, rec, str(n), str(hop)]
            functions = peer + [f"{what}={out}" for what, out in files["functions"].items()]
            stft = peer + ["--stft"] + [f"{what}={out}" for what, out in files["stft"].items()]
            (ts, tm), (fs, fm), (ss, sm) = measure([tavo, [functions], [stft]], args.repeat)
            df, ds = (max(largest_difference(files["tavo"][what], files[side][what])
                          for what in outputs) for side in ("functions", "stft"))
            runs = f" ({len(tavo)} runs)" if len(tavo) > 1 else ""
            print(f"| {' + '.join(outputs)}{runs}, N = {n}, hop {hop} | {frames} "
                  f"| {seconds_text(ts)} | {seconds_text(fs)} | {fs / ts:.1f}× "
                  f"| {seconds_text(ss)} | {ss / ts:.1f}× "
                  f"| {frames / ts:.0f} / {frames / fs:.0f} / {frames / ss:.0f} "
                  f"| {tm:.0f} / {fm:.0f} / {sm:.0f} MB | {df:.0e} / {ds:.0e} |", flush=True)

        for method, most in WINDOW_METHODS:
            frames = min(most, (points - 1024) // 512 + 1)
            cmd = [args.program, rec, "--method", method, "--n", "1024", "--window", "HANI",
                   "--hop", "512", "--average", "pwr", "--mode", "COH", "--frames", str(frames),
                   "--out", os.path.join(tmp, "window.csv")]
            [(ts, tm)] = measure([[cmd]], args.repeat)
            print(f"| COH, N = 1024, hop 512, --method {method} | {frames} | {seconds_text(ts)} "
                  f"| — | — | — | — | {frames / ts:.0f} | {tm:.0f} MB | — |", flush=True)

        [(start, _)] = measure(
            [[[sys.executable, "-c", "import scipy.signal, scipy.io.wavfile"]]], args.repeat)
        print()
        print(f"scipy's times include {start:.2f} s for starting python3 and importing scipy; "
              f"frames/s are frames per CPU second.")


if __name__ == "__main__":
    main()
