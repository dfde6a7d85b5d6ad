"""tavo.analyze gives tavo-analyze's numbers, and agrees with scipy's spectral estimates."""

import json
import subprocess

import numpy as np
import pytest
from scipy import signal

import tavo
from conftest import ANALYZE, run_analyze, write_wave

# (method, n, window, average, hop): the settings table the outputs are checked over.
SETTINGS = [
    ("fast", 256, "RECT", "pwr", None),
    ("normal", 512, "HANI", "fourier", None),
    ("fast", 1024, "FORC:10-700", "time", 512),
    ("normal", 256, "HANI", "none", None),
    ("fft", 4096, "HANI", "pwr", 2048),
    ("fft", 64, "RECT", "fourier", None),
    ("fft", 16384, "FORC:100-9000", "time", None),
    ("normal", 512, "blackman-harris", "exp:3", None),
    ("fft", 2048, "kaiser:8.6", "peak", 1024),
    ("fast", 256, "flattop", "peak", None),
    ("fft", 1024, "hamming", "exp:2", 512),
]
# (mode, view, channel): every screen quantity the saved file can hold.
SCREENS = [
    ("TIME", None, "A"), ("TIME", None, "B"), ("SPEC", "MAG", "A"), ("SPEC", "PHASE", "B"),
    ("SPEC", "REAL", "A"), ("SPEC", "IMAG", "B"), ("CORR", None, "A"), ("CORR", None, "B"),
    ("CORR", None, "cross"), ("CRSP", "MAG", None), ("CRSP", "PHASE", None),
    ("CRSP", "IMAG", None), ("XFER", "MAG", None), ("XFER", "PHASE", None),
    ("XFER", "REAL", None), ("XFER", "IMAG", None), ("COH", None, None), ("NYQ", None, None),
]


def cli_args(method, n, window, average, hop):
    args = ["--method", method, "--n", n, "--window", window, "--average", average]
    return args + (["--hop", hop] if hop else [])


@pytest.mark.parametrize("method,n,window,average,hop", SETTINGS)
def test_every_screen_equals_the_batch_programs_file(stereo_recording, method, n, window,
                                                     average, hop):
    path, fs = stereo_recording
    settings = dict(n=n, method=method, window=window, average=average, hop=hop)
    from_file = tavo.analyze_file(path, **settings)
    x, rate = tavo.read(path)
    from_arrays = tavo.analyze(x[0], x[1], fs=rate, **settings)
    assert from_file.frames == from_arrays.frames == (len(x[0]) - n) // (hop or n) + 1
    for mode, view, channel in SCREENS:
        args = ["--mode", mode] + (["--view", view] if view else [])
        args += ["--channel", channel] if channel else []
        expected = run_analyze(path, *cli_args(method, n, window, average, hop), *args)
        for result in (from_file, from_arrays):
            got = tavo.saved_text(result, mode, view or "MAG", channel)
            assert got == expected, (mode, view, channel)


@pytest.mark.parametrize("name,own", [("hann", "HANI"), ("hamming", "hamming"),
                                      ("blackmanharris", "blackman-harris"),
                                      ("flattop", "flattop"), (("kaiser", 8.6), "kaiser:8.6")])
def test_scipys_window_names_and_amplitude_correction(stereo_recording, name, own):
    path, fs = stereo_recording
    r = tavo.analyze_file(path, n=1024, method="fft", window=name, amplitude_correction=True,
                          frames=4)
    assert r.settings["window"] == own and r.settings["amplitude_correction"] is True
    expected = run_analyze(path, "--method", "fft", "--n", 1024, "--window", own,
                           "--amplitude-correction", "--frames", 4, "--mode", "SPEC")
    assert tavo.saved_text(r, "SPEC") == expected


@pytest.mark.parametrize("window", ["RECT", "hann", "flattop", ("kaiser", 12)])
def test_amplitude_correction_reads_a_sines_amplitude(window):
    # A sine of amplitude 0.5 on line 64: each window scales its line by the window's mean,
    # which the correction divides out again.
    n, fs = 1024, 48000
    x = 0.5 * np.sin(2 * np.pi * 64 * np.arange(4 * n) / n + 0.3)
    plain = tavo.analyze(x, fs=fs, n=n, method="fft", window=window)
    corrected = tavo.analyze(x, fs=fs, n=n, method="fft", window=window,
                             amplitude_correction=True)
    assert abs(corrected.spectrum[0][64]) == pytest.approx(0.5, rel=1e-6)
    if window != "RECT":
        assert abs(plain.spectrum[0][64]) < 0.45


@pytest.mark.parametrize("window,why", [("kaiser:-1", "beta"), (("kaiser",), "kaiser"),
                                        ("blackman", "expected"), (3, "window")])
def test_unknown_windows_are_refused_with_the_reason(window, why):
    with pytest.raises((ValueError, TypeError), match=why):
        tavo.analyze(np.zeros(2048), fs=48000, n=1024, method="fft", window=window)


def test_peak_hold_combines_over_parts_and_exponential_refuses(stereo_recording):
    path, fs = stereo_recording
    whole = tavo.analyze_file(path, n=1024, method="fft", average="peak", frames=8)
    parts = [tavo.analyze_file(path, n=1024, method="fft", average="peak", start=s * 1024,
                               frames=4) for s in (0, 4)]
    np.testing.assert_array_equal(tavo.combine(parts).power, whole.power)
    exp_parts = [tavo.analyze_file(path, n=1024, method="fft", average="exp:4",
                                   start=s * 1024, frames=4) for s in (0, 4)]
    with pytest.raises(ValueError, match="exponentially"):
        tavo.combine(exp_parts)


def test_arrays_hold_the_values_of_the_saved_file(stereo_recording):
    path, fs = stereo_recording
    r = tavo.analyze_file(path, n=1024, method="fft", window="HANI")
    text = run_analyze(path, "--method", "fft", "--n", 1024, "--window", "HANI", "--mode",
                       "XFER", "--view", "REAL")
    values = np.array([float(v) for v in text.decode().split("\r\n")[6:-1]])
    np.testing.assert_array_equal(values, np.array([float(f"{v:.15g}") for v in r.xfer.real]))
    assert r.freq[1] == pytest.approx(fs / 1024, rel=1e-15)


def analyzer_hann(n):
    # The analyzer's Hann window (its own value of 2*pi, as the frame tables use).
    return (1 - np.cos(6.283185307 * np.arange(n) / n)) / 2


@pytest.mark.parametrize("n,hop,window", [(1024, 512, "HANI"), (4096, 4096, "RECT"),
                                          (256, 64, "HANI")])
def test_averaged_spectra_equal_scipy(stereo_recording, n, hop, window):
    path, fs = stereo_recording
    x, _ = tavo.read(path)
    a, b = x
    r = tavo.analyze(a, b, fs=fs, n=n, method="fft", window=window, average="pwr", hop=hop)
    w = analyzer_hann(n) if window == "HANI" else np.ones(n)
    kw = dict(fs=fs, window=w, nperseg=n, noverlap=n - hop, detrend=False,
              scaling="spectrum")
    # scipy leaves out the frames a recording ends in the middle of, as the analyzer does.
    _, paa = signal.welch(a, **kw)
    _, pbb = signal.welch(b, **kw)
    _, pab = signal.csd(a, b, **kw)
    _, coh = signal.coherence(a, b, fs=fs, window=w, nperseg=n, noverlap=n - hop,
                              detrend=False)
    k = r.k + 1
    # The analyzer's lines are 2|X|/N (line 0 |X|/N); scipy's "spectrum" 2|X|^2/(sum w)^2.
    scale = 2 * w.sum() ** 2 / n ** 2
    np.testing.assert_allclose(r.power[0][1:], paa[1:k] * scale, rtol=1e-9)
    np.testing.assert_allclose(r.power[1][1:], pbb[1:k] * scale, rtol=1e-9)
    np.testing.assert_allclose(r.cross[1:], pab[1:k] * scale, rtol=1e-9)
    np.testing.assert_allclose(r.xfer[1:], (pab / paa)[1:k], rtol=1e-9)
    np.testing.assert_allclose(r.coherence[1:], coh[1:k], rtol=1e-9)
    assert r.power[0][0] == pytest.approx(paa[0] * scale / 2, rel=1e-9)


def test_correlations_and_time_frame(stereo_recording):
    path, fs = stereo_recording
    x, _ = tavo.read(path)
    n = 2048
    r = tavo.analyze(x, fs=fs, n=n, method="fft", average="none", start=1000, frames=1)
    frame = x[:, 1000:1000 + n]
    np.testing.assert_array_equal(r.time, frame)
    # The cross-correlation is the inverse transform of the cross spectrum over the lines kept
    # (K = 100 N / 256), so compare with the same band-limited sum done by numpy.
    A = np.fft.rfft(frame[0]) * 2 / n
    B = np.fft.rfft(frame[1]) * 2 / n
    A[0] /= 2
    B[0] /= 2
    cross = np.conj(A) * B
    cross[r.k + 1:] = 0
    lags = np.arange(-n // 2, n // 2 + 1)
    turns = np.exp(2j * np.pi * np.arange(1, n // 2 + 1)[:, None] * lags / n)
    ref = cross[0].real / 2 + (cross[1:, None] * turns).real.sum(axis=0)
    np.testing.assert_allclose(r.correlation[2], ref, atol=1e-9 * np.abs(ref).max())
    assert r.lag[n // 2] == 0 and r.lag[-1] == pytest.approx(n / 2 / fs)


def test_readings_of_a_tone():
    fs = 48000
    t = np.arange(fs) / fs
    a = np.sin(2 * np.pi * 1000 * t) + 0.001 * np.sin(2 * np.pi * 3000 * t)
    r = tavo.analyze(a, fs=fs, n=8192, method="fft", window="HANI", readings=True)
    ra = r.readings["ChA"]
    assert ra["frequency_hz"] == pytest.approx(1000, rel=1e-9)
    assert ra["thd_percent"] == pytest.approx(0.1, abs=0.005)
    assert [h["order"] for h in ra["harmonics"]][:2] == [2, 3]
    assert ra["harmonics"][1]["level_db"] == pytest.approx(-60, abs=0.01)
    assert ra["not_measurable"] is None
    # ChB is silent: levels of 0, and no tone reading, with the reason.
    assert r.readings["ChB"]["rms_v"] == 0
    assert r.readings["ChB"]["thd_percent"] is None and r.readings["ChB"]["not_measurable"]
    assert r.readings["band_hz"] == (20, 20000) and r.readings["weighting"] is None
    noise = np.random.default_rng(5).standard_normal(fs)
    pair = tavo.analyze(noise, np.roll(noise, 5), fs=fs, n=8192, method="fft", window="HANI",
                        readings=True)
    assert pair.readings["pair"]["delay_samples"] == pytest.approx(5, abs=0.05)
    assert pair.readings["ChA"]["frequency_hz"] is None


def test_readings_are_measured_only_when_asked():
    x = np.sin(0.3 * np.arange(4096))
    plain = tavo.analyze(x, fs=48000, n=1024, method="fft")
    with pytest.raises(ValueError, match="readings=True"):
        plain.readings
    asked = tavo.analyze(x, fs=48000, n=1024, method="fft", readings=True)
    # The spectra are the same either way.
    assert np.array_equal(plain.power, asked.power)
    assert asked.readings["records"] == asked.frames == 4
    parts = [tavo.analyze(x, fs=48000, n=1024, method="fft", frames=2, readings=True),
             tavo.analyze(x, fs=48000, n=1024, method="fft", start=2048, readings=True)]
    assert tavo.combine(parts).readings == asked.readings


def test_readings_equal_tavo_analyzes_to_the_printed_digit(tmp_path):
    fs = 48000
    t = np.arange(4 * fs) / fs
    rng = np.random.default_rng(8)
    a = (0.5 * np.sin(2 * np.pi * 997 * t) + 0.005 * np.sin(2 * np.pi * 1994 * t) +
         rng.normal(0, 1e-4, len(t)))
    b = 0.25 * np.sin(2 * np.pi * 997 * t - 0.5) + rng.normal(0, 1e-4, len(t))
    path = tmp_path / "tone.wav"
    write_wave(path, fs, a, b)
    for options, keywords in ((["--band", "400:", "--weighting", "A"],
                               {"band": (400, None), "weighting": "A"}), ([], {})):
        printed = json.loads(run_analyze(path, "--n", "4096", "--method", "fft", "--measure",
                                         *options))
        r = tavo.analyze_file(path, n=4096, method="fft", readings=True, **keywords).readings
        for ch in ("ChA", "ChB"):
            for key, value in printed[ch].items():
                if key in ("harmonics", "not_measurable", "imd_kind"):
                    continue
                mine = r[ch][key]
                assert (mine is None) == (value is None), key
                if value is not None:
                    digits = str(value).split(".")[1] if "." in str(value) else ""
                    assert mine == pytest.approx(value, abs=0.6 * 10 ** -len(digits)), key
        assert printed["band_hz"][0] == r["band_hz"][0]
        assert printed["weighting"] == r["weighting"]
        assert printed["records"] == r["records"]
    with pytest.raises(ValueError, match="weighting=B"):
        tavo.analyze(a, fs=fs, weighting="B")
    with pytest.raises(ValueError, match="band"):
        tavo.analyze(a, fs=fs, band=(100, 50))


def test_float32_and_strided_input_are_read_in_place():
    fs = 8000
    x = np.random.default_rng(3).standard_normal((4096, 2))
    # A column of a C-ordered 2-D array: every second value, not contiguous.
    r64 = tavo.analyze(x[:, 0], x[:, 1], fs=fs, n=512, method="fft")
    r_copy = tavo.analyze(np.ascontiguousarray(x[:, 0]), np.ascontiguousarray(x[:, 1]), fs=fs,
                          n=512, method="fft")
    np.testing.assert_array_equal(r64.power, r_copy.power)
    x32 = x.astype(np.float32)
    r32 = tavo.analyze(x32[:, 0], x32[:, 1], fs=fs, n=512, method="fft")
    r32ref = tavo.analyze(x32[:, 0].astype(np.float64), x32[:, 1].astype(np.float64), fs=fs,
                          n=512, method="fft")
    np.testing.assert_array_equal(r32.power, r32ref.power)
    # Reversed (a negative stride) too.
    rev = tavo.analyze(x[::-1, 0], fs=fs, n=512, method="fft", frames=1)
    np.testing.assert_array_equal(rev.time[0], x[::-1, 0][:512])


def test_saved_file_loads_back_as_the_same_text(tmp_path, stereo_recording):
    path, fs = stereo_recording
    r = tavo.analyze_file(path, n=512, method="fast", window="HANI")
    out = tmp_path / "xfer.csv"
    r.save(out, "XFER", "PHASE")
    assert out.read_bytes() == tavo.saved_text(r, "XFER", "PHASE")
    assert out.read_bytes().startswith("TAVO - Ver.1.3β\r\n//f[Hz]\r\n".encode())


@pytest.mark.parametrize("delay", ["auto", 1.0])
def test_a_delay_taken_out_as_tavo_analyze_takes_it_out(tmp_path, delay):
    fs = 48000
    x = np.random.default_rng(8).standard_normal(4 * 16384) * 0.2
    y = np.concatenate([np.zeros(48), x[:-48]])  # 1 ms later
    path = tmp_path / "late.txt"
    path.write_text("48000\n" + "".join(f"{u!r},{v!r}\n" for u, v in zip(x, y)))
    settings = dict(n=4096, method="fft", window="HANI")
    r = tavo.analyze(x, y, fs=fs, delay=delay, **settings)
    assert r.settings["delay"] == pytest.approx(1.0, abs=1e-6)
    band = r.freq > 0
    assert np.abs(20 * np.log10(np.abs(r.xfer[band]))).max() < 0.05
    assert np.abs(np.angle(r.xfer[band], deg=True)).max() < 0.5
    expected = run_analyze(path, "--columns", 2, "--method", "fft", "--n", 4096, "--window",
                           "HANI", "--mode", "XFER", "--view", "PHASE", "--delay", delay)
    assert tavo.saved_text(r, "XFER", "PHASE") == expected
    with pytest.raises(ValueError, match="no delay found"):
        tavo.analyze(x, np.random.default_rng(9).standard_normal(len(x)), fs=fs, delay="auto",
                     **settings)
    with pytest.raises(ValueError, match="delay=soon"):
        tavo.analyze(x, y, fs=fs, delay="soon", **settings)


# (mode, view, smooth): the View menu's smoothing and the transfer function's own views.
SHAPED_SCREENS = [
    ("SPEC", "MAG", "1/3"), ("SPEC", "PHASE", "1/6"), ("CRSP", "MAG", "1/1"),
    ("XFER", "MAG", "1/12"), ("XFER", "PHASE", "1/48"), ("XFER", "UNWRAPPED", None),
    ("XFER", "GROUPDELAY", None), ("XFER", "GROUPDELAY", "1/24"),
]


@pytest.mark.parametrize("mode,view,smooth", SHAPED_SCREENS)
def test_smoothing_and_xfer_views_equal_the_batch_programs_file(stereo_recording, mode, view,
                                                                smooth):
    path, _ = stereo_recording
    settings = dict(n=2048, method="fft", window="hann", average="pwr", hop=1024)
    r = tavo.analyze_file(path, **settings)
    args = ["--mode", mode, "--view", view] + (["--smooth", smooth] if smooth else [])
    expected = run_analyze(path, *cli_args("fft", 2048, "HANI", "pwr", 1024), *args)
    assert tavo.saved_text(r, mode, view, smooth=smooth) == expected


def test_smoothing_and_group_delay_arrays_follow_their_definitions():
    fs, n = 48000, 4096
    f = np.arange(n // 2 + 1) * fs / n
    # A pure delay of 1.5 ms turns the phase by -360° · f · τ: the group delay is τ at every
    # line, and the unwrapped phase never jumps.
    tau = 1.5e-3
    h = np.exp(-2j * np.pi * f * tau) * 0.5
    assert np.allclose(tavo.group_delay(f, h), tau, rtol=0, atol=1e-12)
    phase = tavo.unwrapped_phase(f, h)
    assert np.allclose(phase, -360 * f * tau, rtol=0, atol=1e-9)
    # Smoothing is the mean over the lines within 1/(2b) octave either side; line 0 is kept.
    rng = np.random.default_rng(3)
    p = rng.random((2, len(f)))
    got = tavo.smooth(f, p, "1/3")
    for k in (1, 7, 100, len(f) - 1):
        band = (f >= f[k] * 2 ** (-1 / 6) * (1 - 1e-12)) & (f <= f[k] * 2 ** (1 / 6) * (1 + 1e-12))
        band[0] = False
        assert got[:, k] == pytest.approx(p[:, band].mean(axis=1), rel=1e-12)
    assert np.array_equal(got[:, 0], p[:, 0])
    # A complex spectrum is averaged as complex numbers: a phase turning fast averages out.
    z = tavo.smooth(f, h, 1)
    assert abs(z[len(f) - 1]) < 0.05 * abs(h[len(f) - 1])
    # No phase at a line without a value.
    h[10] = 0
    assert np.isnan(tavo.unwrapped_phase(f, h)[10])


@pytest.mark.parametrize("call,why", [
    (lambda f, x: tavo.smooth(f, x, 5), "expected 1/1, 1/3"),
    (lambda f, x: tavo.smooth(f, x, "1/7"), "expected 1/1, 1/3"),
    (lambda f, x: tavo.smooth(f[1:], x[1:], 3), "from 0 Hz"),
    (lambda f, x: tavo.group_delay(f, x[:-1]), "one value per line"),
    (lambda f, x: tavo.smooth(f * f, x, 3), "equal steps"),
])
def test_line_functions_refuse_what_is_not_a_line_spectrum(call, why):
    f = np.arange(64) * 10.0
    with pytest.raises(ValueError, match=why):
        call(f, np.ones(64, dtype=complex))


def test_views_of_xfer_only_and_unknown_smoothing_are_refused(stereo_recording):
    path, _ = stereo_recording
    r = tavo.analyze_file(path, n=1024, method="fft")
    with pytest.raises(ValueError, match="UNWRAPPED is a view of XFER only"):
        tavo.saved_text(r, "CRSP", "UNWRAPPED")
    with pytest.raises(ValueError, match="1/1, 1/3"):
        tavo.saved_text(r, "SPEC", "MAG", smooth="1/5")


def test_the_version_is_the_programs():
    done = subprocess.run([ANALYZE, "--version"], capture_output=True, text=True)
    assert tavo.__version__ and tavo.__version__ in done.stdout
