"""Bad input through the module gives a clear Python exception, never a crash."""

import os

import numpy as np
import pytest

import tavo

GOOD = np.zeros(4096)


@pytest.mark.parametrize("call,error,words", [
    (lambda: tavo.analyze(np.arange(4096), fs=1000), TypeError, "float32 or float64"),
    (lambda: tavo.analyze(GOOD.astype(np.complex128), fs=1000), TypeError, "complex128"),
    (lambda: tavo.analyze(np.array([], dtype=float), fs=1000), ValueError, "no samples"),
    (lambda: tavo.analyze(np.zeros((3, 4096)), fs=1000), ValueError, "1 dimension"),
    (lambda: tavo.analyze(GOOD, np.zeros(4000), fs=1000), ValueError, "same number"),
    (lambda: tavo.analyze(GOOD, fs=-48000), ValueError, "positive"),
    (lambda: tavo.analyze(GOOD, fs=float("nan")), ValueError, "positive"),
    (lambda: tavo.analyze(GOOD, fs="48k"), TypeError, "fs"),
    (lambda: tavo.analyze(np.zeros(100), fs=1000), ValueError, "too short"),
    (lambda: tavo.analyze(GOOD, fs=1000, n=300), ValueError, "n=300"),
    (lambda: tavo.analyze(GOOD, fs=1000, n=2048, method="fast"), ValueError, "256, 512 or 1024"),
    (lambda: tavo.analyze(GOOD, fs=1000, method="welch"), ValueError, "method=welch"),
    (lambda: tavo.analyze(GOOD, fs=1000, window="FORC:300-10"), ValueError, "force window"),
    (lambda: tavo.analyze(GOOD, fs=1000, window="kaiser"), ValueError, "window=kaiser"),
    (lambda: tavo.analyze(GOOD, fs=1000, average="max"), ValueError, "average=max"),
    (lambda: tavo.analyze(GOOD, fs=1000, hop=0), ValueError, "hop=0"),
    (lambda: tavo.analyze(GOOD, fs=1000, frames=0), ValueError, "frames=0"),
    (lambda: tavo.analyze(GOOD, fs=1000, start=-5), ValueError, "start=-5"),
    (lambda: tavo.analyze(GOOD, fs=1000, n=256.0), TypeError, "whole number"),
    (lambda: tavo.analyze(GOOD.astype(">f8"), fs=1000), ValueError, "byte order"),
])
def test_refused_arguments(call, error, words):
    with pytest.raises(error, match=words.replace("(", r"\(").replace("+", r"\+")):
        call()


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("channel", ["a", "b"])
def test_a_value_that_is_no_number_is_named(bad, channel):
    a, b = np.zeros(4096), np.zeros(4096)
    (a if channel == "a" else b)[3000] = bad
    with pytest.raises(ValueError, match=rf"{channel}\[3000\] is (NaN|infinite)"):
        tavo.analyze(a, b, fs=1000, n=256, method="fft")


def test_read_errors_carry_message_and_number(tmp_path):
    with pytest.raises(tavo.ReadError) as missing:
        tavo.read(tmp_path / "none.wav")
    assert missing.value.code == 53 and "none.wav" in str(missing.value)
    with pytest.raises(tavo.ReadError) as folder:
        tavo.read(tmp_path)
    assert folder.value.code != 0
    damaged = tmp_path / "damaged.wav"
    damaged.write_bytes(b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00" + b"\x00" * 7)
    with pytest.raises(tavo.ReadError) as bad:
        tavo.analyze_file(damaged)
    assert "damaged.wav" in str(bad.value)
    assert isinstance(bad.value, OSError)
    short = tmp_path / "short.txt"
    short.write_text("1000\n" + "0.5\n" * 10)
    with pytest.raises(tavo.ReadError, match="short.txt"):
        tavo.analyze_file(short)


def test_save_errors_leave_the_old_file(tmp_path):
    r = tavo.analyze(GOOD, fs=1000)
    with pytest.raises(tavo.WriteError) as error:
        r.save(tmp_path / "missing-folder" / "x.csv", "SPEC")
    assert error.value.code == 76
    with pytest.raises(tavo.WriteError):
        r.save(tmp_path, "SPEC")
    with pytest.raises(ValueError, match="channel"):
        r.save(tmp_path / "x.csv", "XFER", channel="A")
    with pytest.raises(ValueError, match="mode"):
        r.save(tmp_path / "x.csv", "WAVE")
    assert os.listdir(tmp_path) == []


PICKLE_ROUND_TRIP = """
import pickle, sys
import numpy as np
import tavo
x = np.sin(0.01 * np.arange(8192) ** 1.5)
r = tavo.analyze(x, 0.5 * x, fs=8000, n=512, method="fft", window="HANI", start=7, frames=9,
                 readings=True)
protocol = int(sys.argv[1])
for thing in (r, r._analysis):
    back = pickle.loads(pickle.dumps(thing, protocol=protocol))
result = pickle.loads(pickle.dumps(r, protocol=protocol))
assert tavo.saved_text(result, "XFER", "PHASE") == tavo.saved_text(r, "XFER", "PHASE")
assert result.readings == r.readings and result.settings == r.settings
assert result.frames == r.frames == 9
print("same")
"""


@pytest.mark.parametrize("protocol", range(6))
def test_a_result_pickles_with_every_protocol(protocol):
    # In a child interpreter: a protocol that fails may take the interpreter with it.
    import subprocess
    import sys
    done = subprocess.run([sys.executable, "-c", PICKLE_ROUND_TRIP, str(protocol)],
                          capture_output=True, text=True)
    assert done.returncode == 0 and done.stdout == "same\n", done.stderr


@pytest.fixture
def files(tmp_path):
    """A file that a cut name would reach (keep), and a recording (long.txt)."""
    (tmp_path / "keep").write_bytes(b"kept")
    samples = "".join(f"{np.sin(i):.6f}\n" for i in range(4096))
    (tmp_path / "long.txt").write_text("1000\n" + samples)
    return tmp_path


def _dask(call):
    import tavo.dask
    return call(tavo.dask)


@pytest.mark.parametrize("call", [
    lambda d: tavo.read(f"{d}/long.txt\0x"),
    lambda d: tavo.read(os.fsencode(f"{d}/long.txt\0x")),
    lambda d: tavo.analyze_file(f"{d}/long.txt\0x"),
    lambda d: tavo.analyze_file(f"{d}/long.txt", f"{d}/long.txt\0x"),
    lambda d: tavo.save(tavo.analyze(GOOD, fs=1000), f"{d}/keep\0.csv", "SPEC"),
    lambda d: tavo.analyze(GOOD, fs=1000).save(f"{d}/keep\0.csv", "TIME"),
    lambda d: _dask(lambda m: m.analyze_many([f"{d}/long.txt", f"{d}/long.txt\0x"])),
    lambda d: _dask(lambda m: m.analyze_many([(f"{d}/long.txt", f"{d}/long.txt\0x")],
                                             chunk_frames=2)),
    lambda d: _dask(lambda m: next(m.iter_results([f"{d}/long.txt\0x"]))),
    lambda d: tavo._tavo.read(f"{d}/long.txt\0x", False, False, False),
    lambda d: tavo._tavo.points(f"{d}/long.txt\0x", False, False, False),
    lambda d: tavo._tavo.save(tavo.analyze(GOOD, fs=1000)._analysis, f"{d}/keep\0.csv", "SPEC",
                              -1, 0),
], ids=["read", "read-bytes", "analyze_file", "analyze_file-path2", "save", "Result.save",
        "analyze_many", "analyze_many-pair-parts", "iter_results", "_tavo.read", "_tavo.points",
        "_tavo.save"])
def test_a_path_with_a_nul_byte_is_refused_as_open_refuses_it(files, call):
    with pytest.raises(ValueError, match="embedded null byte"):
        call(files)
    assert (files / "keep").read_bytes() == b"kept"
    assert sorted(os.listdir(files)) == ["keep", "long.txt"]


def _parts(x, **settings):
    """Parts of one recording: its frames 0-9, 10-19 and 20-29 of 256 points."""
    return [tavo.analyze(x, 0.5 * x, fs=8000, n=256, start=256 * 10 * i, frames=10, **settings)
            for i in range(3)]


@pytest.mark.parametrize("parts,words", [
    (lambda x: _parts(x)[:2] + [_parts(x, delay=0.25)[2]], "different delays"),
    (lambda x: _parts(x)[:2] + [_parts(x, window="HANI")[2]], "different settings"),
    (lambda x: [_parts(x)[0]] * 2, "given twice"),
    (lambda x: [p for p in _parts(x)] + [_parts(x)[1]], "given twice"),
    (lambda x: [_parts(x)[0], tavo.analyze(x, 0.5 * x, fs=8000, n=256, start=256 * 5, frames=10)],
     "overlaps"),
])
def test_combine_refuses_parts_that_are_not_one_recordings_frames(parts, words):
    x = np.sin(0.03 * np.arange(256 * 30)) + 0.1 * np.cos(0.7 * np.arange(256 * 30))
    with pytest.raises(ValueError, match=words):
        tavo.combine(parts(x))


def test_consecutive_parts_still_combine():
    x = np.sin(0.03 * np.arange(256 * 30)) + 0.1 * np.cos(0.7 * np.arange(256 * 30))
    whole = tavo.analyze(x, 0.5 * x, fs=8000, n=256)
    parts = _parts(x)
    combined = tavo.combine(parts)
    assert combined.frames == whole.frames == 30
    np.testing.assert_allclose(combined.power, whole.power, rtol=1e-12)
