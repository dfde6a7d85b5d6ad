"""What one analysis pass gives, as NumPy arrays."""

import numpy as _np


def analysis_from_state(state):
    """The analysis a pickle holds (the analysis object's __reduce__ names this function)."""
    from . import _tavo
    return _tavo._analysis_from_state(state)


class Result:
    """Everything one pass of the analysis computes.

    Lines 0 ... k at ``freq`` (Hz): ``spectrum`` (complex, shape (2, k+1): ChA, ChB; the last
    frame's, or the average's with "time" or "fourier" averaging), ``power`` (2, k+1; V^2,
    averaged with "pwr"), ``cross`` (ChB against ChA, conj(A)*B), ``xfer`` (cross / ChA's power),
    ``xfer_mag`` (its magnitude as the saved file forms it), ``coherence``.
    Lags at ``lag`` (s, -N/2 ... N/2 points): ``correlation`` (3, N+1; ChA, ChB auto, cross;
    V^2) and ``correlation_normalized`` (as the screen and the saved file show them).
    The time frame ``time`` (2, N) at ``t`` (s). ``readings`` (with readings=True): the
    readings of tavo-analyze --measure under the same keys and units, unrounded: "ChA" and "ChB" (rms_v,
    peak_v, dc_v, frequency_hz, level_v, thd_percent, thdn_db, sinad_db, snr_db, sfdr_db,
    enob_bits, …, "harmonics" and the reason "not_measurable"), "pair" (phase_deg, delay_ms,
    delay_samples), "band_hz", "weighting", "records" and each reading's spread over the
    frames in "min" and "max"; None where not measurable. ``frames``: frames analyzed."""

    def __init__(self, analysis):
        self._analysis = analysis
        self.n = analysis.n
        self.k = analysis.k
        self.frames = analysis.frames
        self.fs = analysis.fs
        self.df = analysis.df
        self.settings = analysis.settings

    @property
    def freq(self):
        return _np.arange(self.k + 1) * self.df

    @property
    def spectrum(self):
        re, im = self._analysis.specre, self._analysis.specim
        return _np.stack([re[0] - 1j * im[0], re[1] - 1j * im[1]])

    @property
    def power(self):
        return _np.stack(self._analysis.pwrsp)

    @property
    def cross(self):
        return self._analysis.crsre + 1j * self._analysis.crsim

    @property
    def xfer(self):
        re, im, _ = self._analysis.xfer
        return re + 1j * im

    @property
    def xfer_mag(self):
        return self._analysis.xfer[2]

    @property
    def coherence(self):
        return self._analysis.coherence

    @property
    def lag(self):
        return (_np.arange(self.n + 1) - self.n // 2) / self.fs

    @property
    def correlation(self):
        return _np.stack(self._analysis.corr)

    @property
    def correlation_normalized(self):
        c = self._analysis.corr
        with _np.errstate(divide="ignore", invalid="ignore"):
            return _np.stack([c[i] / self._analysis.normalizer[i] for i in range(3)])

    @property
    def t(self):
        return _np.arange(self.n) / self.fs

    @property
    def time(self):
        return _np.stack(self._analysis.wave)

    @property
    def readings(self):
        r = self._analysis.readings
        if r is None:
            raise ValueError("no readings were measured: analyze with readings=True "
                             "(as tavo-analyze --measure)")
        return r

    def save(self, path, mode, view="MAG", channel=None):
        """tavo.save(self, ...)."""
        from . import save
        save(self, path, mode, view, channel)

    def __repr__(self):
        s = self.settings
        return (f"<tavo.Result n={self.n} fs={self.fs:g} Hz {s['method']} {s['window']} "
                f"average={s['average']} frames={self.frames}>")
