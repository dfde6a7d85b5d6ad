"""Shared pieces of the Python tests: recordings written as real files, and the batch program."""

import os
import subprocess

import numpy as np
import pytest
from scipy.io import wavfile
from scipy import signal

ANALYZE = os.environ.get("TAVO_ANALYZE", "tavo-analyze")


def run_analyze(*args):
    """tavo-analyze's standard output (bytes); fails the test on a non-zero exit."""
    done = subprocess.run([ANALYZE, *map(str, args)], capture_output=True)
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout


def filtered_noise(seconds, fs, b, a, seed):
    """White noise and the same noise through the filter b/a, float64."""
    rng = np.random.default_rng(seed)
    x = rng.standard_normal(int(seconds * fs)) * 0.3
    return x, signal.lfilter(b, a, x)


def periodic_noise_response(seconds, fs, period, b, a, seed):
    """Noise repeating every period points and its steady response through the filter b/a
    (the first period, holding the filter's start, is run through and dropped): every frame of
    a period holds whole periods, so the transfer function is the filter's own at its lines."""
    rng = np.random.default_rng(seed)
    periods = int(seconds * fs) // period
    x = np.tile(rng.standard_normal(period) * 0.3, periods + 1)
    return x[period:], signal.lfilter(b, a, x)[period:]


def write_wave(path, fs, *channels):
    """A 32-bit float WAVE file of one or two channels."""
    data = np.stack(channels, axis=1) if len(channels) == 2 else channels[0]
    wavfile.write(path, int(fs), np.asarray(data, dtype=np.float32))
    return path


@pytest.fixture(scope="session")
def stereo_recording(tmp_path_factory):
    """Three seconds of noise on ChA and the noise through a resonant filter on ChB, as a
    float WAVE, with the samples as the file holds them."""
    fs = 48000
    b, a = signal.iirpeak(3000, 4, fs)
    x, y = filtered_noise(3, fs, b + 0.2 * np.array([1, 0, 0]), a, seed=7)
    path = write_wave(tmp_path_factory.mktemp("rec") / "pair.wav", fs, x, y)
    return path, fs
