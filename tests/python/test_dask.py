"""tavo.dask over a folder of recordings on a LocalCluster of two worker processes."""

import os
import signal as posix_signal

import numpy as np
import pytest
from scipy import signal

import tavo
import tavo.dask
from conftest import periodic_noise_response, write_wave

distributed = pytest.importorskip("distributed")

FS = 16000
N = 1024


def filter_of(i):
    """A different known filter for every recording: second-order low-pass, high-pass or
    band-pass at a cutoff that moves with i."""
    cutoff = 200 + 13 * i
    kind = ("lowpass", "highpass", "bandpass")[i % 3]
    wn = [cutoff, cutoff * 2.5] if kind == "bandpass" else cutoff
    return signal.butter(2, wn, kind, fs=FS)


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    """200 two-second stereo recordings (periodic noise on ChA, its response through filter i
    on ChB), one of them damaged."""
    root = tmp_path_factory.mktemp("bench")
    paths = []
    for i in range(200):
        b, a = filter_of(i)
        x, y = periodic_noise_response(2, FS, N, b, a, seed=i)
        paths.append(str(write_wave(root / f"unit{i:03}.wav", FS, x, y)))
    with open(paths[57], "r+b") as f:
        f.truncate(30)
    return paths


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with distributed.Client(cluster) as c:
        yield c
    cluster.close()


ANALYSIS = dict(n=N, method="fft", window="RECT", average="pwr")


def check_row(i, row):
    """The row of recording i holds filter i's response where the coherence is high."""
    if i == 57:
        assert row["error"] and "unit057.wav" in row["error"], row["error"]
        assert row["xfer"] is None
        return
    assert row["error"] is None, row["error"]
    b, a = filter_of(i)
    _, h = signal.freqz(b, a, worN=row["freq"], fs=FS)
    good = (row["coherence"] > 0.99) & (row["freq"] > 0)
    assert good.sum() > 300
    error_db = 20 * np.log10(np.abs(row["xfer"][good]) / np.abs(h[good]))
    assert np.abs(error_db).max() < 0.1, (i, np.abs(error_db).max())


def test_every_recording_gives_its_filters_response(folder, client):
    table = tavo.dask.analyze_many(folder, client, **ANALYSIS)
    column = (lambda name: list(table[name])) if not isinstance(table, dict) else table.get
    assert column("path") == folder
    rows = [{k: column(k)[i] for k in ("error", "freq", "xfer", "coherence")}
            for i in range(len(folder))]
    for i, row in enumerate(rows):
        check_row(i, row)
    assert column("frames")[0] == 2 * FS // N


def test_results_equal_the_analysis_on_one_machine(folder, client):
    rows = {r["index"]: r for r in tavo.dask.iter_results(folder[:6], client, **ANALYSIS)}
    for i in range(6):
        here = tavo.analyze_file(folder[i], **ANALYSIS, readings=True)
        np.testing.assert_array_equal(rows[i]["xfer"], here.xfer)
        assert rows[i]["a_rms_v"] == here.readings["ChA"]["rms_v"]


def test_a_killed_worker_loses_no_result(folder, client):
    seen = {}
    killed = False
    for row in tavo.dask.iter_results(folder, client, outstanding=4, **ANALYSIS):
        seen[row["index"]] = row
        if len(seen) == 40 and not killed:
            # Kill a worker process with tasks on it; its nanny starts a new one.
            pid = next(iter(client.run(os.getpid).values()))
            os.kill(pid, posix_signal.SIGKILL)
            killed = True
    assert killed and sorted(seen) == list(range(len(folder)))
    for i in (0, 57, 100, 199):
        check_row(i, seen[i])


def test_rows_without_readings_leave_their_columns_empty(folder, client):
    table = tavo.dask.analyze_many(folder[:3], client, readings=False, **ANALYSIS)
    rows = table.to_dict("records") if hasattr(table, "to_dict") else [
        dict(zip(table, values)) for values in zip(*table.values())]
    for row in rows:
        assert row["error"] is None and row["frames"] > 0
        assert row["a_rms_v"] is None and row["phase_deg"] is None
        assert row["coherence_mean"] is not None


def test_settings_are_refused_before_any_task(client):
    with pytest.raises(ValueError, match="n=1000"):
        tavo.dask.analyze_many(["x.wav"], client, n=1000, method="fft")
    with pytest.raises(TypeError):
        tavo.dask.analyze_many(["x.wav"], client, nperseg=1024)


@pytest.mark.parametrize("average", ["pwr", "fourier", "time", "none"])
@pytest.mark.parametrize("method", ["fft", "fast"])
def test_parts_of_a_long_recording_combine_into_the_whole(stereo_recording, client, average,
                                                          method):
    path, fs = stereo_recording
    analysis = dict(n=1024, method=method, window="HANI", average=average, hop=700, start=33)
    whole = tavo.analyze_file(path, **analysis, readings=True)
    rows = list(tavo.dask.iter_results([path], client, chunk_frames=37, **analysis))
    assert len(rows) == 1 and rows[0]["error"] is None
    assert rows[0]["frames"] == whole.frames > 3 * 37
    np.testing.assert_allclose(rows[0]["power_a"], whole.power[0], rtol=1e-12, atol=0)
    np.testing.assert_allclose(rows[0]["xfer"], whole.xfer, rtol=1e-11)
    np.testing.assert_allclose(rows[0]["coherence"], whole.coherence, rtol=1e-11)
    assert rows[0]["a_rms_v"] == pytest.approx(whole.readings["ChA"]["rms_v"], rel=1e-12)


def test_a_result_travels_by_pickle_unchanged(stereo_recording):
    import pickle
    path, _ = stereo_recording
    r = tavo.analyze_file(path, n=512, method="fft", window="HANI", readings=True)
    back = pickle.loads(pickle.dumps(r))
    assert tavo.saved_text(back, "CORR", channel="cross") == tavo.saved_text(r, "CORR",
                                                                             channel="cross")
    assert back.readings == r.readings and back.settings == r.settings


def test_several_recordings_per_task_give_the_same_rows(folder, client):
    one = tavo.dask.analyze_many(folder[50:70], client, **ANALYSIS)
    eight = tavo.dask.analyze_many(folder[50:70], client, per_task=8, **ANALYSIS)
    column = (lambda t, name: list(t[name])) if not isinstance(one, dict) else (lambda t, name: t[name])
    assert column(eight, "path") == folder[50:70]
    assert column(eight, "error") == column(one, "error")
    assert column(eight, "error")[7] is not None  # the damaged recording, unit057
    for a, b in zip(column(one, "xfer"), column(eight, "xfer")):
        if a is not None:
            np.testing.assert_array_equal(a, b)
    with pytest.raises(ValueError, match="per_task"):
        tavo.dask.analyze_many(folder[:2], client, per_task=0, **ANALYSIS)
