#!/usr/bin/env python3
"""Every output of tavo-analyze over a table of settings, checked against a recorded corpus.

The outputs of the window's own methods (Fast, Normal) are exact arithmetic that any machine
repeats bit for bit: they are kept as SHA-256 digests and must match byte for byte. Outputs
that pass through FFTW (the FFT method, the readings, the spectrogram) may differ in the last
bits where FFTW picks other code for another processor: they are kept whole and must match
text for text, numbers within 1e-9 relative.

    corpus.py TAVO_ANALYZE            checks
    corpus.py TAVO_ANALYZE --record   records the corpus anew (after a change that means it)
"""
import hashlib
import pathlib
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
DIGESTS = HERE / "digests.txt"
NUMERIC = HERE / "numeric"
FS = 48000

# Exact runs: (name, arguments). Each writes every screen quantity in one pass.
ALL_OUTPUTS = ("TIME:A,TIME:B,SPEC:A:MAG,SPEC:B:PHASE,SPEC:A:REAL,SPEC:B:IMAG,CORR:A,CORR:B,"
               "CORR:cross,CRSP:MAG,CRSP:PHASE,XFER:MAG,XFER:PHASE,XFER:REAL,XFER:IMAG,"
               "XFER:UNWRAPPED,XFER:GROUPDELAY,COH,NYQ")
EXACT = [
    ("fast-256-rect-pwr", ["--method", "fast", "--n", "256"]),
    ("normal-512-hani-fourier", ["--method", "normal", "--n", "512", "--window", "HANI",
                                 "--average", "fourier"]),
    ("fast-1024-forc-time-hop", ["--n", "1024", "--window", "FORC:10-700", "--average", "time",
                                 "--hop", "512"]),
    ("normal-256-hani-none", ["--method", "normal", "--window", "HANI", "--average", "none"]),
    ("fast-512-hamming-exp", ["--n", "512", "--window", "hamming", "--average", "exp:3"]),
    ("fast-256-flattop-peak-corr", ["--window", "flattop", "--average", "peak",
                                    "--amplitude-correction"]),
    ("normal-1024-kaiser-smooth", ["--method", "normal", "--n", "1024", "--window",
                                   "kaiser:8.6", "--smooth", "1/3"]),
    ("fast-256-bh-delay", ["--window", "blackman-harris", "--delay", "0.25"]),
]
# Runs through FFTW: (name, arguments, file written, format).
NUMERIC_RUNS = [
    ("fft-4096-hann-pwr.csv", ["--method", "fft", "--n", "4096", "--window", "HANI",
                               "--hop", "2048", "--mode", "XFER"]),
    ("fft-64-rect-fourier.json", ["--method", "fft", "--n", "64", "--average", "fourier",
                                  "--mode", "SPEC", "--format", "json"]),
    ("fft-2048-kaiser-peak.csv", ["--method", "fft", "--n", "2048", "--window", "kaiser:8.6",
                                  "--average", "peak", "--mode", "COH"]),
    ("measure.json", ["--measure", "-"]),
    ("measure-band.json", ["--measure", "-", "--n", "1024", "--band", "100:10000",
                           "--weighting", "A"]),
    ("spectrogram.csv", ["--spectrogram", "-", "--method", "fft", "--n", "1024"]),
]


def recording(path):
    """1.5 s of stereo 16-bit WAVE: a 997 Hz tone with its third harmonic and a little noise
    on ChA, the same through a short filter with its own noise on ChB."""
    rng = np.random.default_rng(20261215)
    t = np.arange(int(1.5 * FS)) / FS
    a = 0.5 * np.sin(2 * np.pi * 997 * t) + 0.01 * np.sin(2 * np.pi * 2991 * t)
    a += 0.003 * rng.standard_normal(len(t))
    b = np.convolve(a, [0.5, 0.3, 0.2])[:len(t)] + 0.002 * rng.standard_normal(len(t))
    pcm = np.round(np.stack([a, b], axis=1) * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(FS)
        w.writeframes(pcm.tobytes())


def run(analyze, *args, cwd=None):
    done = subprocess.run([analyze, *args], capture_output=True, cwd=cwd)
    if done.returncode != 0:
        sys.exit(f"tavo-analyze {' '.join(args)} failed: {done.stderr.decode()}")
    return done.stdout


def exact_outputs(analyze, wav, work):
    """name -> bytes of every exact output."""
    out = {}
    for name, args in EXACT:
        for fmt in ("csv", "json", "npz"):
            folder = work / f"{name}.{fmt}"
            run(analyze, wav, *args, "--output", ALL_OUTPUTS, "--out-dir", folder.name,
                "--format", fmt, cwd=work)
            for f in sorted(folder.iterdir()):
                out[f"{name}/{f.name}"] = f.read_bytes()
        png = work / f"{name}.png"
        run(analyze, wav, *args, "--mode", "XFER", "--out", "/dev/null", "--png", png.name,
            cwd=work)
        out[f"{name}/xfer.png"] = png.read_bytes()
    return out


TOKEN = re.compile(rb"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|[^-+.\d]+|.")


def same_within(expected, got, rel=1e-9):
    """Whether got is expected, text for text, with its numbers within rel."""
    a, b = TOKEN.findall(expected), TOKEN.findall(got)
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if x == y:
            continue
        try:
            fx, fy = float(x), float(y)
        except ValueError:
            return False
        if abs(fx - fy) > rel * max(abs(fx), abs(fy)):
            return False
    return True


def main():
    analyze = str(pathlib.Path(sys.argv[1]).resolve())
    record = "--record" in sys.argv[2:]
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        # Outputs name their input: it is named alike in every run.
        wav = "recording.wav"
        recording(work / wav)
        digests = {name: hashlib.sha256(data).hexdigest()
                   for name, data in exact_outputs(analyze, wav, work).items()}
        numeric = {name: run(analyze, wav, *args, cwd=work) for name, args in NUMERIC_RUNS}
    if record:
        DIGESTS.write_text("".join(f"{d}  {n}\n" for n, d in sorted(digests.items())))
        NUMERIC.mkdir(exist_ok=True)
        for name, data in numeric.items():
            (NUMERIC / name).write_bytes(data)
        print(f"recorded {len(digests)} digests and {len(numeric)} files")
        return 0
    expected = dict(reversed(line.split("  ", 1)) for line in DIGESTS.read_text().splitlines())
    failures = [f"{n}: differs from the corpus" for n in sorted(digests)
                if expected.get(n) != digests[n]]
    failures += [f"{n}: in the corpus, not written" for n in sorted(set(expected) - set(digests))]
    for name, data in numeric.items():
        if not same_within((NUMERIC / name).read_bytes(), data):
            failures.append(f"numeric/{name}: differs from the corpus")
    for line in failures:
        print(line, file=sys.stderr)
    print(f"{len(digests)} exact outputs, {len(numeric)} numeric outputs, "
          f"{len(failures)} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
