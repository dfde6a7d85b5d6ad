"""The analysis over many recordings on a Dask cluster.

    import tavo.dask
    table = tavo.dask.analyze_many(paths, n=1024, method="fft", window="HANI")

One task per recording (a path, or a pair of paths for ChA and ChB), or per part of a long
recording (chunk_frames), the parts' averages combined into the recording's. Without a client the
recordings are analyzed on a LocalCluster on this machine; with ``client=Client("tcp://...")``
on any cluster whose workers can import tavo and read the paths (a shared folder or a mount of
an object store). Results come back as each task ends and only a bounded number of tasks is
outstanding, so the client's memory stays bounded; a recording that cannot be read gives its
message in its row and does not stop the others; a task whose worker dies is run again by Dask.
"""

import os

import numpy as np

import tavo
from ._errors import FileError

# Summary numbers of a row, from the readings of each channel.
_READINGS = ("rms_v", "peak_v", "dc_v", "frequency_hz", "level_v", "thd_percent",
             "thdn_percent", "sinad_db", "snr_db", "sfdr_db", "enob_bits")
_CHANNELS = {"a": "ChA", "b": "ChB"}
_ARRAYS = ("freq", "xfer", "coherence", "power_a", "power_b")


def _row(index, item, result=None, error=None, code=0, arrays=True):
    paths = (item,) if isinstance(item, (str, os.PathLike)) else tuple(item)
    row = {"index": index, "path": str(paths[0]),
           "path2": str(paths[1]) if len(paths) > 1 else None,
           "error": error, "error_code": code if error else None,
           "fs": None, "n": None, "frames": None}
    for ch in ("a", "b"):
        for name in _READINGS:
            row[f"{ch}_{name}"] = None
    row["phase_deg"] = row["delay_ms"] = row["coherence_mean"] = None
    if arrays:
        for name in _ARRAYS:
            row[name] = None
    if result is None:
        return row
    row.update(fs=result.fs, n=result.n, frames=result.frames)
    # Without readings (readings=False) their columns stay empty.
    readings = result._analysis.readings
    if readings is not None:
        for ch, key in _CHANNELS.items():
            for name in _READINGS:
                row[f"{ch}_{name}"] = readings[key][name]
        row["phase_deg"] = readings["pair"]["phase_deg"]
        row["delay_ms"] = readings["pair"]["delay_ms"]
    with np.errstate(invalid="ignore"):
        row["coherence_mean"] = float(np.nanmean(result.coherence[1:]))
    if arrays:
        row.update(freq=result.freq, xfer=result.xfer, coherence=result.coherence,
                   power_a=result.power[0], power_b=result.power[1])
    return row


def analyze_one(index, item, analysis, arrays=True):
    """The row of one recording: its results, or its error. Runs on a worker."""
    paths = (item,) if isinstance(item, (str, os.PathLike)) else tuple(item)
    try:
        if not 1 <= len(paths) <= 2:
            raise ValueError("give a path, or a pair of paths for ChA and ChB")
        result = tavo.analyze_file(*paths, **{"readings": True, **analysis})
    except FileError as e:
        return _row(index, item, error=e.message, code=e.code, arrays=arrays)
    except (ValueError, TypeError) as e:
        return _row(index, item, error=f"{paths[0]}: {e}", arrays=arrays)
    return _row(index, item, result, arrays=arrays)


def analyze_batch(batch, analysis, arrays=True):
    """The rows of several recordings, (index, item) each, analyzed one after the other in one
    task. Runs on a worker."""
    return [analyze_one(index, item, analysis, arrays) for index, item in batch]


def analyze_part(item, analysis):
    """One part of a recording (its settings hold the part's start and frames): the Result, or
    the error as (message, code). Runs on a worker."""
    paths = (item,) if isinstance(item, (str, os.PathLike)) else tuple(item)
    try:
        return tavo.analyze_file(*paths, **{"readings": True, **analysis})
    except FileError as e:
        return (e.message, e.code)
    except (ValueError, TypeError) as e:
        return (f"{paths[0]}: {e}", 0)


def combine_parts(index, item, parts, arrays=True):
    """The row of a recording analyzed in parts. Runs on a worker."""
    for part in parts:
        if isinstance(part, tuple):
            return _row(index, item, error=part[0], code=part[1], arrays=arrays)
    return _row(index, item, tavo.combine(parts), arrays=arrays)


def _check_names(items):
    """Raises ValueError for a path holding a NUL byte, as analyze_file would in the task."""
    for item in items:
        paths = (item,) if isinstance(item, (str, bytes, os.PathLike)) else item
        if isinstance(paths, (tuple, list)):
            for path in paths:
                if isinstance(path, (str, bytes, os.PathLike)):
                    tavo._path(path)


def _parts(item, analysis, chunk_frames):
    """The settings of each part of item's frames, chunk_frames frames each; one part when the
    recording's length is not known beforehand (text data) or it has no more frames."""
    paths = (item,) if isinstance(item, (str, os.PathLike)) else tuple(item)
    try:
        points = min(tavo._tavo.points(str(p), analysis.get("columns", 1) == 2 and len(paths) == 1,
                                       bool(analysis.get("skip_bad", False)),
                                       bool(analysis.get("allow_short", False))) for p in paths)
    except (FileError, ValueError):
        points = -1
    n = analysis.get("n", 256)
    hop = analysis.get("hop") or n
    start = analysis.get("start", 0)
    if points < 0 or points - start < n:
        return [analysis]
    frames = (points - start - n) // hop + 1
    if analysis.get("frames"):
        frames = min(frames, analysis["frames"])
    if frames <= chunk_frames:
        return [analysis]
    return [dict(analysis, start=start + first * hop, frames=min(chunk_frames, frames - first))
            for first in range(0, frames, chunk_frames)]


def iter_results(items, client=None, *, arrays=True, outstanding=None, chunk_frames=None,
                 per_task=1, **analysis):
    """Yields the row of every recording as its task ends (in the order they end; each row's
    ``index`` is its place in items). At most ``outstanding`` recordings are in work at a time
    (default: four per worker thread). With chunk_frames, a recording of more frames is
    analyzed in parts of that many frames, one task each, combined as the averaging defines
    (tavo.combine). per_task puts that many recordings into one task: for short recordings,
    whose analysis takes about as long as Dask's handling of a task."""
    items = list(items)
    # Settings and names a task would refuse are refused here, before any task starts.
    tavo._check_file_settings(**analysis)
    _check_names(items)
    if client is None:
        with _local_client() as local:
            yield from iter_results(items, local, arrays=arrays, outstanding=outstanding,
                                    chunk_frames=chunk_frames, per_task=per_task, **analysis)
        return
    from distributed import as_completed

    if chunk_frames is not None and (isinstance(chunk_frames, bool) or
                                     not isinstance(chunk_frames, int) or chunk_frames < 1):
        raise ValueError(f"chunk_frames={chunk_frames!r}: at least 1 frame")
    if isinstance(per_task, bool) or not isinstance(per_task, int) or per_task < 1:
        raise ValueError(f"per_task={per_task!r}: at least 1 recording")
    if per_task > 1 and chunk_frames:
        raise ValueError("per_task and chunk_frames do not go together")
    if outstanding is None:
        outstanding = 4 * max(1, sum(client.nthreads().values()))
    pending = iter(enumerate(items))
    # Results are gathered in the background as tasks end, not one round trip at a time.
    running = as_completed(with_results=True)

    def submit_next():
        if per_task > 1:
            batch = [next_item for _, next_item in zip(range(per_task), pending)]
            if batch:
                running.add(client.submit(analyze_batch, batch, analysis, arrays, pure=False,
                                          retries=2))
            return
        for index, item in pending:
            parts = _parts(item, analysis, chunk_frames) if chunk_frames else [analysis]
            if len(parts) == 1:
                running.add(client.submit(analyze_one, index, item, analysis, arrays,
                                          pure=False, retries=2))
            else:
                futures = [client.submit(analyze_part, item, part, pure=False, retries=2)
                           for part in parts]
                running.add(client.submit(combine_parts, index, item, futures, arrays,
                                          pure=False, retries=2))
            return

    for _ in range(outstanding):
        submit_next()
    for future, result in running:
        future.release()
        submit_next()
        yield from result if per_task > 1 else [result]


def analyze_many(paths_or_pairs, client=None, *, arrays=True, outstanding=None,
                 chunk_frames=None, per_task=1, **analysis):
    """Analyzes every recording (a path, or a (ChA, ChB) pair of paths) with the settings of
    tavo.analyze_file (n, method, window, average, hop, start, frames, columns, skip_bad,
    allow_short); the rows hold the readings unless readings=False (they cost about 1 ms a
    frame, far more than the spectra).

    Returns a table in the order of the recordings: a pandas DataFrame when pandas is
    installed, else a dict of lists, with the columns path, path2, error, error_code, fs, n,
    frames, the readings of both channels (a_rms_v, a_frequency_hz, a_thd_percent, ...,
    b_...), phase_deg, delay_ms, coherence_mean, and with arrays=True the arrays freq, xfer, coherence, power_a,
    power_b of each recording (arrays=False keeps only the numbers). chunk_frames splits long
    recordings into tasks of that many frames, per_task puts several short ones into one task
    (see iter_results)."""
    rows = sorted(iter_results(paths_or_pairs, client, arrays=arrays, outstanding=outstanding,
                               chunk_frames=chunk_frames, per_task=per_task, **analysis),
                  key=lambda r: r["index"])
    columns = {}
    for row in rows:
        for key, value in row.items():
            if key != "index":
                columns.setdefault(key, []).append(value)
    try:
        import pandas
    except ImportError:
        return columns
    return pandas.DataFrame(columns)


class _local_client:
    """A LocalCluster of this machine's cores (one thread each) and its client, closed after."""

    def __enter__(self):
        from distributed import Client, LocalCluster

        self.cluster = LocalCluster(n_workers=os.cpu_count() or 1, threads_per_worker=1,
                                    processes=True, dashboard_address=None)
        self.client = Client(self.cluster)
        return self.client

    def __exit__(self, *exc):
        self.client.close()
        self.cluster.close()
