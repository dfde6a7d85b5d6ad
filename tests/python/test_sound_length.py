"""Sound files whose header does not give their true length: a FLAC stream of unknown length
(total samples 0, as encoders writing to a pipe leave it), a FLAC whose header claims far more
points than it holds, and files cut short. Each path reads them to their end in bounded
memory; a file cut short is refused unless allow_short says otherwise."""

import os
import shutil
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import tavo

SOX = shutil.which("sox")
pytestmark = pytest.mark.skipif(SOX is None, reason="sox is not installed (scripts/setup.sh)")

FS = 8000
SECONDS = 2
POINTS = FS * SECONDS
# The address space a child process may use: far more than reading these files needs, far
# less than trusting a length of 2^63 points does.
LIMIT = 3 << 30


def with_total(flac, total):
    """The FLAC file's bytes with the STREAMINFO total-samples field (36 bits) set to total."""
    data = bytearray(flac)
    assert data[:4] == b"fLaC" and data[4] & 0x7F == 0  # STREAMINFO comes first
    field = 8 + 13  # the block's bytes 13 … 17 end with the 36-bit count
    value = int.from_bytes(data[field:field + 5], "big")
    value = (value & ~((1 << 36) - 1)) | total
    data[field:field + 5] = value.to_bytes(5, "big")
    return bytes(data)


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    root = tmp_path_factory.mktemp("length")
    tone = root / "tone.flac"
    subprocess.run([SOX, "-n", "-r", str(FS), "-c", "1", "-b", "16", str(tone), "synth",
                    str(SECONDS), "sine", "440"], check=True, capture_output=True)
    wave = root / "tone.wav"
    subprocess.run([SOX, str(tone), str(wave)], check=True, capture_output=True)
    flac = tone.read_bytes()
    made = {"tone": tone, "wave": wave}
    for name, data in (("unknown", with_total(flac, 0)),
                       ("huge", with_total(flac, (1 << 36) - 1)),
                       ("cut", flac[:len(flac) // 2])):
        made[name] = root / f"{name}.flac"
        made[name].write_bytes(data)
    made["cutwave"] = root / "cut.wav"
    made["cutwave"].write_bytes(wave.read_bytes()[:wave.stat().st_size // 2])
    return made


def run_limited(code):
    """Runs code in a child Python whose address space is limited to LIMIT; its output."""
    script = ("import resource\n"
              f"resource.setrlimit(resource.RLIMIT_AS, ({LIMIT}, {LIMIT}))\n" +
              textwrap.dedent(code))
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=300, env=os.environ)
    assert done.returncode == 0, done.stderr
    return done.stdout


@pytest.mark.parametrize("name", ["tone", "unknown"])
def test_unknown_length_is_read_to_its_end_in_bounded_memory(files, name):
    expected, fs = tavo.read(files["tone"])
    assert expected.shape == (1, POINTS)
    out = run_limited(f"""
        import numpy as np, tavo, tavo.dask
        from distributed import Client, LocalCluster
        path = {str(files[name])!r}
        x, fs = tavo.read(path)
        np.save({str(files[name]) + ".npy"!r}, x)
        print(fs)
        r = tavo.analyze_file(path, n=256)
        print(r.frames)
        with LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            table = tavo.dask.analyze_many([path], client, n=256, chunk_frames=10,
                                           arrays=False)
        print(table["error"][0], table["frames"][0])
        """)
    lines = out.split("\n")
    assert float(lines[0]) == fs
    np.testing.assert_array_equal(np.load(str(files[name]) + ".npy"), expected)
    whole = tavo.analyze_file(files["tone"], n=256).frames
    assert int(lines[1]) == whole
    assert lines[2].split() == ["None", str(whole)]


@pytest.mark.parametrize("name", ["huge", "cut", "cutwave"])
def test_a_file_cut_short_is_refused_unless_allowed(files, name):
    with pytest.raises(tavo.ReadError) as refused:
        tavo.read(files[name])
    assert "cut short" in str(refused.value) and "allow_short=True" in str(refused.value)
    with pytest.raises(tavo.ReadError):
        tavo.analyze_file(files[name], n=256)
    x, fs = tavo.read(files[name], allow_short=True)
    assert fs == FS and 256 <= x.shape[1] <= POINTS
    whole, _ = tavo.read(files["tone"])
    np.testing.assert_array_equal(x[0], whole[0, :x.shape[1]])
    r = tavo.analyze_file(files[name], n=256, allow_short=True)
    assert r.frames == x.shape[1] // 256
    # The points the file holds are said in the message.
    assert f"holds {x.shape[1]} of the" in str(refused.value)


def test_the_batch_program_refuses_a_file_cut_short_unless_allowed(files):
    analyze = os.environ.get("TAVO_ANALYZE", "tavo-analyze")
    for name in ("huge", "cut", "cutwave"):
        refused = subprocess.run([analyze, str(files[name]), "--mode", "SPEC", "--out", "-"],
                                 capture_output=True, text=True)
        assert refused.returncode != 0 and refused.stdout == ""
        assert "cut short" in refused.stderr and "--allow-short" in refused.stderr
        allowed = subprocess.run([analyze, str(files[name]), "--mode", "SPEC", "--out", "-",
                                  "--allow-short"], capture_output=True, text=True)
        assert allowed.returncode == 0, allowed.stderr
        assert "cut short" in allowed.stderr and allowed.stdout
    whole = subprocess.run([analyze, str(files["unknown"]), "--mode", "SPEC", "--out", "-"],
                           capture_output=True, text=True)
    assert whole.returncode == 0 and whole.stderr == ""
    assert whole.stdout == subprocess.run([analyze, str(files["tone"]), "--mode", "SPEC", "--out",
                                           "-"], capture_output=True, text=True).stdout


@pytest.mark.parametrize("path", ["/dev/null", "empty"])
def test_a_file_of_no_number_is_no_recording(tmp_path, path):
    if path == "empty":
        path = tmp_path / "empty.txt"
        path.write_bytes(b"")
    with pytest.raises(tavo.ReadError) as refused:
        tavo.read(path)
    assert "no numbers" in str(refused.value)


def aiff_with_rate(path, rate_bytes):
    """A one-channel 16-bit AIFF file of 800 points whose COMM chunk gives rate_bytes (an 80-bit
    extended float) as its sampling rate."""
    comm = (b"COMM" + (18).to_bytes(4, "big") + (1).to_bytes(2, "big") + (800).to_bytes(4, "big")
            + (16).to_bytes(2, "big") + rate_bytes)
    ssnd = b"SSND" + (8 + 1600).to_bytes(4, "big") + bytes(8) + bytes(1600)
    body = b"AIFF" + comm + ssnd
    path.write_bytes(b"FORM" + len(body).to_bytes(4, "big") + body)
    return path


@pytest.mark.parametrize("rate, shown", [
    (bytes(10), "0"),
    (bytes([0x7F, 0xFF, 0xC0]) + bytes(7), "NaN"),
    (bytes([0x7F, 0xFF, 0x80]) + bytes(7), "Infinity"),
    (bytes([0xFF, 0xFF, 0x80]) + bytes(7), "-Infinity"),
    (bytes([0xC0, 0x0B, 0xFA]) + bytes(7), "-8000"),
])
def test_an_aiff_rate_that_is_no_rate_is_refused(tmp_path, rate, shown):
    good = aiff_with_rate(tmp_path / "good.aiff", bytes([0x40, 0x0B, 0xFA]) + bytes(7))
    assert tavo.read(good)[1] == 8000
    path = aiff_with_rate(tmp_path / "bad.aiff", rate)
    with pytest.raises(tavo.ReadError) as refused:
        tavo.read(path)
    assert str(refused.value) == f"{path}: The sampling rate is not valid ({shown} Hz)"
