#!/usr/bin/python3
"""Times the tavo Python module against scipy.signal and tavo-analyze on one recording, and
tavo.dask.analyze_many with two workers against one, and prints two Markdown tables.

Usage: PYTHONPATH=build-rel/python bench/python_vs_scipy.py [path/to/tavo-analyze]
       [--minutes M] [--repeat R] [--files F] [--file-seconds S]
Build the Release tree first: BUILD_DIR=build-rel BUILD_TYPE=Release ./scripts/build.sh

1. A 10-minute 48 kHz stereo recording (noise on ChA, the noise through a filter on ChB), held
   as a float64 array of shape (2, points) in a .npy file and as a 64-bit float WAVE with the
   same values. XFER and COH at N = 1024, HANI, hop 512, power averaging over every frame:
     tavo.analyze     the arrays, one pass giving both
     tavo-analyze     the WAVE, --mode NYQ and --mode COH (one quantity per run: two runs)
     scipy            welch(a), welch(b) and csd(a, b) with the analyzer's window, then
                      H1 = csd / welch(a) and the coherence from the three
   Each side runs in its own process that first loads the .npy (the Python sides) and is
   timed by its CPU seconds around the analysis alone (tavo-analyze: the whole commands);
   peak memory is the process's largest resident size while it analyzes (the recording
   loaded, the interpreter and the analysis; tavo-analyze: the whole command, reading the
   WAVE piece by piece), given beside the recording's size.
   The last column is the largest relative difference from scipy's values.
2. F recordings of S seconds (48 kHz stereo float WAVE) analyzed by
   tavo.dask.analyze_many on a LocalCluster of one and then two worker processes (one thread
   each), one recording per task and eight per task, timed by the wall clock from the first
   task to the last row (the cluster started beforehand), R times; the ratio is the throughput
   with two workers over one.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

FS = 48000
N = 1024
# Recordings per Dask task: one each, and eight (short recordings' analysis takes about as
# long as Dask's handling of a task).
PER_TASK = (1, 8)
HOP = 512

SIDE = r'''
import sys, time, json
import numpy as np
side, path = sys.argv[1], sys.argv[2]
x = np.load(path)
n, hop = 1024, 512
# The peak resident size from here on: the recording, the interpreter and the analysis.
with open("/proc/self/clear_refs", "w") as f:
    f.write("5")
start = time.process_time()
if side == "tavo":
    import tavo
    r = tavo.analyze(x[0], x[1], fs=48000.0, n=n, method="fft", window="HANI", hop=hop)
    xfer, coh = r.xfer, r.coherence
else:
    from scipy import signal
    w = (1 - np.cos(6.283185307 * np.arange(n) / n)) / 2
    kw = dict(fs=48000.0, window=w, nperseg=n, noverlap=n - hop, detrend=False,
              scaling="spectrum")
    _, paa = signal.welch(x[0], **kw)
    _, pbb = signal.welch(x[1], **kw)
    _, pab = signal.csd(x[0], x[1], **kw)
    k = 100 * n // 256 + 1
    xfer = (pab / paa)[:k]
    coh = (np.abs(pab) ** 2 / (paa * pbb))[:k]
seconds = time.process_time() - start
np.save(sys.argv[3], np.stack([xfer, coh.astype(complex)]))
hwm = [l for l in open("/proc/self/status") if l.startswith("VmHWM")][0].split()[1]
print(json.dumps({"seconds": seconds, "peak": int(hwm) * 1024}))
'''


def side(name, npy, out):
    import json
    done = subprocess.run([sys.executable, "-c", SIDE, name, npy, out], capture_output=True,
                          text=True, check=True)
    return json.loads(done.stdout)


def cli_seconds(program, wav, mode, out):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(["/usr/bin/time", "-f", "%M", program, wav, "--method", "fft",
                           "--n", str(N), "--hop", str(HOP), "--window", "HANI", "--mode", mode,
                           "--out", out], check=True, capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    peak_kb = int(done.stderr.strip().splitlines()[-1])
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), \
        peak_kb * 1024


def recording(minutes, seed=1):
    from scipy import signal
    rng = np.random.default_rng(seed)
    a = rng.standard_normal(int(minutes * 60 * FS)) * 0.3
    b, c = signal.butter(2, [300, 3000], "bandpass", fs=FS)
    return np.stack([a, signal.lfilter(b, c, a)])


def single_recording(args, folder):
    from scipy.io import wavfile
    x = recording(args.minutes)
    npy = os.path.join(folder, "rec.npy")
    wav = os.path.join(folder, "rec.wav")
    np.save(npy, x)
    wavfile.write(wav, FS, x.T)
    size = x.nbytes
    del x
    rows = {"tavo": [], "scipy": [], "cli": []}
    for _ in range(args.repeat):
        for name in ("tavo", "scipy"):
            r = side(name, npy, os.path.join(folder, name + ".npy"))
            rows[name].append((r["seconds"], r["peak"]))
        xs, xp = cli_seconds(args.program, wav, "NYQ", os.path.join(folder, "x.csv"))
        cs, cp = cli_seconds(args.program, wav, "COH", os.path.join(folder, "c.csv"))
        rows["cli"].append((xs + cs, max(xp, cp)))
    t, s = (np.load(os.path.join(folder, n + ".npy")) for n in ("tavo", "scipy"))
    difference = float(np.max(np.abs(t[:, 1:] - s[:, 1:]) / np.abs(s[:, 1:])))
    med = {k: statistics.median(v[0] for v in rows[k]) for k in rows}
    peak = {k: max(v[1] for v in rows[k]) for k in rows}
    frames = (args.minutes * 60 * FS - N) // HOP + 1
    print(f"recording: {args.minutes:g} min, {FS} Hz stereo, float64 arrays of "
          f"{size / 1e6:.0f} MB; {frames:.0f} frames; median of {args.repeat} runs\n")
    print("| side | CPU time | tavo.analyze is faster by | peak memory | peak / recording "
          "| largest relative difference from scipy |")
    print("|---|---|---|---|---|---|")
    names = {"tavo": "tavo.analyze (XFER + COH, one pass)",
             "cli": "tavo-analyze (--mode NYQ + --mode COH, WAVE)",
             "scipy": "scipy welch + welch + csd"}
    for k in ("tavo", "cli", "scipy"):
        ratio = "—" if k == "tavo" else f"{med[k] / med['tavo']:.1f}×"
        diff = f"{difference:.0e}" if k == "tavo" else "—"
        print(f"| {names[k]} | {med[k]:.2f} s | {ratio} | {peak[k] / 1e6:.0f} MB | "
              f"{peak[k] / size:.2f}× | {diff} |")
    print()


def many(args, folder):
    from distributed import Client, LocalCluster
    from scipy.io import wavfile
    import tavo.dask

    rng = np.random.default_rng(2)
    paths = []
    for i in range(args.files):
        a = rng.standard_normal(int(args.file_seconds * FS)).astype(np.float32)
        path = os.path.join(folder, f"f{i:03}.wav")
        wavfile.write(path, FS, np.stack([a, a[::-1]], axis=1))
        paths.append(path)
    times = {}
    for workers in (1, 2):
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        with Client(cluster) as client:
            tavo.dask.analyze_many(paths[:4], client, n=N, method="fft", window="HANI",
                                   hop=HOP, readings=False)
            for per_task in PER_TASK:
                runs = []
                for _ in range(args.repeat):
                    start = time.perf_counter()
                    table = tavo.dask.analyze_many(paths, client, arrays=False, n=N,
                                                   method="fft", window="HANI", hop=HOP,
                                                   per_task=per_task, readings=False)
                    runs.append(time.perf_counter() - start)
                    errors = table["error"] if isinstance(table, dict) else list(table["error"])
                    assert not any(errors), errors
                times[workers, per_task] = statistics.median(runs)
        cluster.close()
    mb = args.files * args.file_seconds * FS * 2 * 4 / 1e6
    print(f"{args.files} recordings of {args.file_seconds:g} s ({mb:.0f} MB of 32-bit float "
          f"WAVE), XFER + COH at N = {N}, hop {HOP}; wall clock, median of {args.repeat} runs "
          f"(load average {os.getloadavg()[0]:.1f} at the end)\n")
    print("| recordings per task | workers | time | recordings/s | throughput over one worker |")
    print("|---|---|---|---|---|")
    for per_task in PER_TASK:
        for w in (1, 2):
            t = times[w, per_task]
            print(f"| {per_task} | {w} | {t:.2f} s | {args.files / t:.1f} | "
                  f"{times[1, per_task] / t:.2f}× |")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("program", nargs="?", default="build-rel/tavo-analyze")
    p.add_argument("--minutes", type=float, default=10)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--files", type=int, default=200)
    p.add_argument("--file-seconds", type=float, default=10)
    p.add_argument("--only", choices=("single", "many"))
    args = p.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        if args.only != "many":
            single_recording(args, folder)
        if args.only != "single":
            many(args, folder)


if __name__ == "__main__":
    main()
