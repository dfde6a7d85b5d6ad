"""TAVO's analysis engine for Python.

Reads recordings with the analyzer's own readers and analyzes them with the engine
tavo-analyze runs, returning NumPy arrays::

    import tavo
    x, fs = tavo.read("run.wav")                   # (channels, points), Hz
    r = tavo.analyze(x[0], x[1], fs=fs, n=1024, method="fft", window="HANI")
    r.freq, r.xfer, r.coherence                     # lines 0 ... K

The numbers are those tavo-analyze prints for the same arguments. ``tavo.dask`` runs the
analysis over many recordings on a Dask cluster.
"""

import os as _os

import numpy as _np

from . import _tavo
from ._errors import FileError, ReadError, WriteError
from ._result import Result

__version__ = _tavo.version

__all__ = ["read", "analyze", "analyze_file", "save", "saved_text", "combine", "smooth",
           "unwrapped_phase", "group_delay", "Result", "FileError", "ReadError", "WriteError"]

_VIEWS = {"MAG": 0, "PHASE": 1, "REAL": 2, "IMAG": 3, "UNWRAPPED": 4, "GROUPDELAY": 5}
_FRACTIONS = (1, 3, 6, 12, 24, 48)
_CHANNELS = {"A": 0, "B": 1, "CROSS": 2}


def _window_word(window):
    """window as tavo-analyze's --window reads it: its own names and scipy.signal's ("hann",
    "hamming", "blackmanharris", "flattop", ("kaiser", beta))."""
    if isinstance(window, tuple):
        if len(window) == 2 and str(window[0]).lower() == "kaiser" and \
                isinstance(window[1], (int, float, _np.integer, _np.floating)) and \
                not isinstance(window[1], bool):
            return f"kaiser:{float(window[1])!r}"
        raise ValueError(f"window={window!r}: the only window with a parameter is "
                         "(\"kaiser\", beta)")
    if not isinstance(window, str):
        raise TypeError(f"window must be a name or (\"kaiser\", beta), not {window!r}")
    return window


def _settings(n, method, window, average, hop, start, frames, amplitude_correction=False):
    for name, value in (("n", n), ("hop", hop), ("start", start), ("frames", frames)):
        if value is not None and (isinstance(value, bool) or not isinstance(value, (int, _np.integer))):
            raise TypeError(f"{name} must be a whole number, not {value!r}")
    if hop is not None and hop < 1:
        raise ValueError(f"hop={hop}: at least 1 point")
    if frames is not None and frames < 1:
        raise ValueError(f"frames={frames}: at least 1 frame")
    return dict(n=int(n), method=str(method), window=_window_word(window), average=str(average),
                hop=0 if hop is None else int(hop), start=int(start),
                frames=-1 if frames is None else int(frames),
                amplitude_correction=bool(amplitude_correction))


def _path(path, name="path"):
    """path as the text the readers and writers take: a str, bytes or os.PathLike name. A NUL
    byte would end the name early, so a name holding one is refused as open() refuses it."""
    text = _os.fsdecode(path) if isinstance(path, (bytes, _os.PathLike)) else str(path)
    if "\0" in text:
        raise ValueError(f"{name}={text!r}: embedded null byte")
    return text


def read(path, columns=1, skip_bad=False, allow_short=False):
    """Reads a recording (WAVE, the other sound files libsndfile reads, or text data).

    Returns ``(samples, fs)``: a float64 array of shape (channels, points) -- one row for a
    one-channel file, two for stereo or for a text file read with ``columns=2`` (ChA, ChB
    pairs) -- and the sampling frequency in Hz. Raises ReadError with the reader's message and
    file error number; a sound file cut short (its header gives more points than it holds) is
    refused unless allow_short=True, which reads the points it holds."""
    if columns not in (1, 2):
        raise ValueError(f"columns must be 1 or 2, not {columns!r}")
    return _tavo.read(_path(path), columns == 2, bool(skip_bad), bool(allow_short))


def _channel(x):
    # Arrays are taken as they are (no copy; a wrong dtype is refused); other sequences are
    # turned into float64 arrays.
    if isinstance(x, _np.ndarray):
        return x
    return _np.asarray(x, dtype=_np.float64)


def analyze(a, b=None, *, fs, n=256, method="fast", window="RECT", average="pwr", hop=None,
            start=0, frames=None, delay=None, band=None, weighting=None,
            amplitude_correction=False, readings=False):
    """Analyzes ChA (and ChB) as tavo-analyze does, every frame of the recording.

    a, b: one channel each, float32 or float64 (any stride, not copied); or a alone with shape
    (2, points) for both channels; without b, ChB is silent.
    fs: sampling frequency, Hz. n: points per frame (256, 512, 1024; any power of two from 64
    to 65536 with method "fft"). method: "fast", "normal" or "fft". window: "RECT", "HANI",
    "FORC:left-right", "hamming", "blackman-harris", "flattop" or "kaiser:BETA", or scipy's
    names "hann", "blackmanharris" and ("kaiser", beta) (the window's Analysis menu).
    amplitude_correction: the lines divided by the window's coherent gain, so a sine's line
    reads its amplitude. average: "none" (the last frame), "time", "pwr", "fourier",
    "exp:TAU" (exponential, time constant TAU frames) or "peak" (peak hold), over all frames.
    hop: points between frame starts (default n). start: first point. frames: at most
    this many frames (default all). delay: ChB's delay after ChA to take out first, in ms
    (negative when ChB comes first), or "auto" to find it in the first 65536 points (as
    tavo-analyze --delay); the delay used is in result.settings["delay"]. band: the readings'
    measurement band (low, high) in Hz (default (20, 20000), clipped to fs/2; high None for
    fs/2). weighting: the readings' noise weighting, None, "A", "C" or "CCIR" (as
    tavo-analyze --band and --weighting). readings: measure the readings of every frame
    (result.readings, as tavo-analyze --measure); they cost far more than the spectra (about
    1 ms a frame), so they are measured only when asked.

    Returns a Result with every quantity of the pass."""
    a = _channel(a)
    if b is None and a.ndim == 2 and a.shape[0] in (1, 2):
        a, b = (a[0], None) if a.shape[0] == 1 else (a[0], a[1])
    if b is not None:
        b = _channel(b)
    if isinstance(fs, bool) or not isinstance(fs, (int, float, _np.integer, _np.floating)):
        raise TypeError(f"fs must be a number in Hz, not {fs!r}")
    s = _settings(n, method, window, average, hop, start, frames, amplitude_correction)
    return Result(_tavo.analyze(a, b, float(fs), **s, delay=delay, band=band,
                                weighting=weighting, readings=bool(readings)))


def analyze_file(path, path2=None, *, columns=1, skip_bad=False, allow_short=False, n=256,
                 method="fast", window="RECT", average="pwr", hop=None, start=0, frames=None,
                 delay=None, band=None, weighting=None, amplitude_correction=False,
                 readings=False):
    """Analyzes a recording file (and a second one-channel file for ChB) as tavo-analyze
    does, reading it piece by piece: memory stays small whatever the recording's length.
    allow_short=True analyzes a sound file cut short (as tavo-analyze --allow-short)."""
    if columns not in (1, 2):
        raise ValueError(f"columns must be 1 or 2, not {columns!r}")
    s = _settings(n, method, window, average, hop, start, frames, amplitude_correction)
    path2 = None if path2 is None else _path(path2, "path2")
    return Result(_tavo.analyze_file(_path(path), path2, columns == 2, bool(skip_bad),
                                     bool(allow_short), **s, delay=delay, band=band,
                                     weighting=weighting, readings=bool(readings)))


def combine(results):
    """One Result from the Results of consecutive parts of one recording, analyzed with the
    same settings (e.g. analyze_file with start and frames splitting its frames): the averages
    are the frame-weighted means of the parts' (the mean over all their frames, as one pass
    forms it, to rounding), the single-frame quantities the last part's. Raises ValueError for
    parts analyzed with other settings or another delay, or sharing frames (a part given
    twice)."""
    results = list(results)
    if not results or not all(isinstance(r, Result) for r in results):
        raise TypeError("combine takes a list of tavo.Result")
    return Result(_tavo.combine([r._analysis for r in results]))


def _check_file_settings(*, columns=1, skip_bad=False, allow_short=False, n=256, method="fast",
                         window="RECT", average="pwr", hop=None, start=0, frames=None,
                         delay=None, band=None, weighting=None, amplitude_correction=False,
                         readings=False):
    """Raises what analyze_file would raise for these settings, without reading anything."""
    if columns not in (1, 2):
        raise ValueError(f"columns must be 1 or 2, not {columns!r}")
    _tavo.settings_check(**_settings(n, method, window, average, hop, start, frames,
                                     amplitude_correction))


def save(result, path, mode, view="MAG", channel=None, smooth=None):
    """Writes one screen's quantity in the analyzer's saved-frame layout (it loads back in the
    window as data): mode "TIME", "SPEC", "CORR", "CRSP", "XFER", "COH" or "NYQ"; view "MAG",
    "PHASE", "REAL" or "IMAG" (SPEC, CRSP, XFER), or "UNWRAPPED" or "GROUPDELAY" (XFER);
    channel "A", "B" or "cross" (default: A for TIME, SPEC and CORR, the pair for the others);
    smooth: SPEC, CRSP and XFER smoothed over a fraction of an octave, "1/3" or 3 (1/1, 1/3,
    1/6, 1/12, 1/24, 1/48), as tavo-analyze --smooth. The file is replaced only once the new
    one is complete; raises WriteError otherwise."""
    ch, v = _screen(mode, view, channel)
    _tavo.save(result._analysis, _path(path), str(mode), ch, v, _fraction(smooth, allow_none=True))


def saved_text(result, mode, view="MAG", channel=None, smooth=None):
    """The bytes save() writes."""
    ch, v = _screen(mode, view, channel)
    return _tavo.saved_text(result._analysis, str(mode), ch, v, _fraction(smooth, allow_none=True))


def _fraction(fraction, allow_none=False):
    """b of a 1/b-octave smoothing given as b or "1/b"; 0 for None where that is allowed."""
    if fraction is None and allow_none:
        return 0
    b = fraction
    if isinstance(fraction, str):
        text = fraction.strip()
        b = text[2:] if text.startswith("1/") else text
        b = int(b) if b.isdigit() else None
    if isinstance(b, bool) or not isinstance(b, (int, _np.integer)) or int(b) not in _FRACTIONS:
        raise ValueError(f"smoothing {fraction!r}: expected 1/1, 1/3, 1/6, 1/12, 1/24 or 1/48")
    return int(b)


def _lines(f, x, name):
    """f and x as arrays of one line spectrum: f from 0 Hz in equal steps, x over its last axis."""
    f = _np.asarray(f, dtype=_np.float64)
    x = _np.asarray(x)
    if f.ndim != 1 or len(f) < 2 or f[0] != 0 or not _np.allclose(_np.diff(f), f[1], rtol=1e-9, atol=0):
        raise ValueError("f: the lines' frequencies, from 0 Hz in equal steps")
    if x.shape[-1:] != f.shape:
        raise ValueError(f"{name} must hold one value per line of f (last axis {len(f)}), "
                         f"not shape {x.shape}")
    return f, x


def smooth(f, x, fraction):
    """x over the lines f (0, df, 2·df, …) smoothed over 1/fraction octave as the screens and
    tavo-analyze --smooth smooth: each line k ≥ 1 becomes the mean over the lines within
    1/(2·fraction) octave either side of it; line 0 is kept. Real values are averaged as they
    are, so give powers (for a magnitude, the root of the smoothed squares); complex values (a
    cross spectrum, a transfer function) are averaged as complex numbers. fraction: 1, 3, 6,
    12, 24 or 48, or "1/3" and so on. x may hold several spectra along its last axis."""
    b = _fraction(fraction)
    f, x = _lines(f, x, "x")
    if _np.iscomplexobj(x):
        one = lambda row: _tavo.smooth_complex(_np.ascontiguousarray(row, _np.complex128), b)
    else:
        one = lambda row: _tavo.smooth(_np.ascontiguousarray(row, _np.float64), b)
    if x.ndim == 1:
        return one(x)
    rows = x.reshape(-1, x.shape[-1])
    return _np.stack([one(row) for row in rows]).reshape(x.shape)


def unwrapped_phase(f, h):
    """The phase of the transfer function h over the lines f in degrees, continuous across
    ±180° (each line turns from the last by the angle of h[k]·conj(h[k-1])), as the XFER
    screen's unwrapped view and tavo-analyze --view UNWRAPPED; NaN at a line without a phase."""
    f, h = _lines(f, h, "h")
    return _tavo.unwrapped(_np.ascontiguousarray(h, _np.complex128), float(f[1]))[0]


def group_delay(f, h):
    """The group delay of the transfer function h over the lines f in seconds, -dφ/dω of the
    unwrapped phase (central differences), as the XFER screen's group delay view and
    tavo-analyze --view GROUPDELAY (which writes ms); NaN where there is no phase."""
    f, h = _lines(f, h, "h")
    return _tavo.unwrapped(_np.ascontiguousarray(h, _np.complex128), float(f[1]))[1]


def _screen(mode, view, channel):
    v = _VIEWS.get(str(view).upper())
    if v is None:
        raise ValueError(f"view={view!r}: expected 'MAG', 'PHASE', 'REAL', 'IMAG', 'UNWRAPPED' "
                         "or 'GROUPDELAY'")
    if channel is None:
        return -1, v
    ch = _CHANNELS.get(str(channel).upper())
    if ch is None:
        raise ValueError(f"channel={channel!r}: expected 'A', 'B' or 'cross'")
    return ch, v
