#!/usr/bin/env python3
"""Test signals whose readings are known, with those readings computed from the definitions.

Each case builds its signal from parts it knows (a sine, its harmonics, a spur, hum, a second
tone, noise) and computes the readings from those parts, not from an analysis of the mixture:
- the fundamental's power is its amplitude squared over 2;
- THD is the RMS of the harmonics within the band (each where it folds into 0 ... fs/2) over
  the fundamental's;
- THD+N is the RMS of everything but the fundamental (and DC) within the band over the RMS of
  the fundamental plus that; SINAD its inverse in dB;
- SNR is the fundamental's power over that of everything but the fundamental and its
  harmonics within the band;
- a noise's power within the band is its own Parseval sum over the band's lines of each frame;
- weighted readings weigh each line by IEC 61672's A curve, written here from the standard;
- ENOB (IEEE 1241) is log2(full-scale range / (residual RMS * sqrt(12))).
Frames are read one by one: powers are averaged over them.

usage: tone_reference.py CASE OUT_DIR
writes OUT_DIR/a.bin, OUT_DIR/b.bin (float64), OUT_DIR/setup.txt (n frames fs band_low band_high
weighting full_scale bits) and OUT_DIR/reference.txt (key value; "none" where not measurable).
"""
import sys
import numpy as np

FS = 48000.0
case, out = sys.argv[1], sys.argv[2]
rng = np.random.default_rng(sum(case.encode()))


def sine(f, amp, length, phase=0.3):
    return amp * np.sin(2 * np.pi * f * np.arange(length) / FS + phase)


def folded(f):
    r = f % FS
    return FS - r if r > FS / 2 else r


def a_weight(f):
    # IEC 61672-1, the A network's poles, normalized to 0 dB at 1 kHz.
    def ra(f):
        f2 = f * f
        return (12194.0 ** 2 * f2 * f2) / ((f2 + 20.6 ** 2) * np.sqrt((f2 + 107.7 ** 2) *
                                           (f2 + 737.9 ** 2)) * (f2 + 12194.0 ** 2))
    with np.errstate(divide="ignore", invalid="ignore"):
        g = (ra(f) / ra(1000.0)) ** 2
    return np.where(f > 0, g, 0.0)


def band_power(x, n, frames, low, high, weighting=None):
    """The mean over frames of each frame's power within low ... high (Parseval, rfft)."""
    total = 0.0
    for k in range(frames):
        seg = x[k * n:(k + 1) * n]
        spec = np.fft.rfft(seg)
        freqs = np.fft.rfftfreq(n, 1 / FS)
        w = np.full(len(spec), 2.0)
        w[0] = 1.0
        if n % 2 == 0:
            w[-1] = 1.0
        p = w * np.abs(spec) ** 2 / n ** 2
        sel = (freqs > 0) & (freqs >= low) & (freqs <= high)
        g = a_weight(freqs) if weighting == "A" else np.ones_like(freqs)
        total += np.sum(p[sel] * g[sel])
    return total / frames


def pink(length):
    spec = np.fft.rfft(rng.standard_normal(length))
    f = np.arange(len(spec), dtype=float)
    f[0] = 1
    return np.fft.irfft(spec / np.sqrt(f), length)


def delayed(x, d):
    spec = np.fft.rfft(x)
    k = np.arange(len(spec))
    return np.fft.irfft(spec * np.exp(-2j * np.pi * k * d / len(x)), len(x))


n, frames, low, high, weighting, full_scale, bits = 65536, 1, 20.0, 20000.0, "none", 0.0, 0
ref = {}
f0, amp = 997.0, 1.0
harmonics = {}   # order: amplitude
others = None    # everything else but the fundamental and harmonics (spur, hum, tone, noise)
b = None


def finish(x, noise_like, tone_freq=None):
    """Fills ref from the parts: the fundamental, harmonics and noise_like (not a harmonic)."""
    top = min(high, FS / 2)
    fund = amp ** 2 / 2
    harm = sum(a ** 2 / 2 for h, a in harmonics.items() if low <= folded(h * f0) <= top)
    wh = sum(a ** 2 / 2 * (a_weight(np.array([folded(h * f0)]))[0] if weighting == "A" else 1)
             for h, a in harmonics.items() if low <= folded(h * f0) <= top)
    noise = band_power(noise_like, n, frames, low, top, weighting if weighting != "none" else None)
    residual = wh + noise
    ref["thd"] = np.sqrt(harm / fund)
    ref["thdn_db"] = 10 * np.log10(residual / (fund + residual))
    ref["sinad_db"] = 10 * np.log10((fund + residual) / residual)
    ref["snr_db"] = 10 * np.log10(fund / noise) if noise > 0 else None
    ref["frequency"] = tone_freq if tone_freq is not None else f0
    ref["level"] = np.sqrt(fund)
    return x


if case == "spur":          # a spur at -50 dB that is no harmonic
    others = sine(7500, 10 ** (-50 / 20), n)
    x = finish(sine(f0, amp, n) + others, others)
    ref["sfdr_db"] = 50.0
    ref["imd"] = None  # one tone and a spur: no two-tone signal
elif case == "second_tone":  # a second tone 6 dB down
    others = sine(1499, 10 ** (-6 / 20), n)
    x = finish(sine(f0, amp, n) + others, others)
    ref["imd"] = None  # neither SMPTE's nor CCIF's pair
elif case == "aliased":     # harmonics of 15 kHz fold to 18 kHz and 3 kHz
    f0 = 15000.0
    harmonics = {2: 0.01, 3: 0.005}
    x = sine(f0, amp, n) + sum(sine(h * f0, a, n, 0.3 * h) for h, a in harmonics.items())
    x = finish(x, np.zeros(n))
    del ref["snr_db"]  # no noise at all: only the rounding
elif case == "near_nyquist":  # 23 kHz with 1 % second harmonic, folded to 2 kHz, in noise
    f0 = 23000.0
    harmonics = {2: 0.01}
    noise = rng.normal(0, 1e-5, n)
    x = sine(f0, amp, n) + sine(2 * f0, 0.01, n, 0.6) + noise
    x = finish(x, noise)
elif case == "pink":        # a sine in pink noise
    noise = pink(n)
    noise *= 10 ** (-61 / 20) / np.sqrt(band_power(noise, n, 1, low, high)) * np.sqrt(0.5)
    x = finish(sine(f0, amp, n) + noise, noise)
elif case == "hum":         # -60 dB of 50 Hz hum: in THD+N, not in THD
    others = sine(50, 10 ** (-60 / 20), n)
    x = finish(sine(f0, amp, n) + others, others)
elif case == "square":      # odd harmonics up to fs/2: THD and THD+N agree
    harmonics = {h: 1.0 / h for h in range(3, 24, 2) if h * f0 < FS / 2}
    x = sine(f0, amp, n, 0) + sum(sine(h * f0, a, n, 0) for h, a in harmonics.items())
    x = finish(x, np.zeros(n))
    del ref["snr_db"]
elif case.startswith("harmonics_"):  # 1 % and 0.5 % with a little noise, N from the name
    n = int(case.split("_")[1])
    frames = max(1, 65536 // n)
    harmonics = {2: 0.01, 3: 0.005}
    length = n * frames
    noise = rng.normal(0, 1e-6, length)
    x = sine(f0, amp, length) + sum(sine(h * f0, a, length, 0.3 * h)
                                    for h, a in harmonics.items()) + noise
    x = finish(x, noise)
elif case == "pure_256":    # the default frame: a pure sine
    n, frames = 256, 64
    x = sine(f0, amp, n * frames)
    ref = {"thd": 0.0, "frequency": f0, "level": np.sqrt(0.5)}
elif case == "pure_700_256":
    n, frames = 256, 1
    f0 = 700.0
    x = sine(f0, amp, n)
    ref = {"thd": 0.0, "frequency": f0, "level": np.sqrt(0.5)}
elif case == "low_10_3":    # 10.3 Hz, fourteen periods in the record
    f0 = 10.3
    x = sine(f0, amp, n, float(rng.uniform(0, 2 * np.pi)))
    ref = {"frequency": f0, "level": np.sqrt(0.5)}
elif case == "unresolved_20_1024":  # under half a period in the record
    n = 1024
    x = sine(20, amp, n)
    ref = {"frequency": None, "thd": None, "thdn_db": None, "snr_db": None}
elif case in ("noise_white", "noise_pink", "noise_band", "silence", "dc"):
    if case == "noise_white":
        x = rng.standard_normal(n)
    elif case == "noise_pink":
        x = pink(n)
    elif case == "noise_band":
        spec = np.fft.rfft(rng.standard_normal(n))
        f = np.fft.rfftfreq(n, 1 / FS)
        spec[(f < 900) | (f > 1100)] = 0
        x = np.fft.irfft(spec, n)
    elif case == "silence":
        x = np.zeros(n)
    else:
        x = np.full(n, 0.25)
    ref = {"frequency": None, "thd": None, "thdn_db": None, "snr_db": None, "sinad_db": None,
           "sfdr_db": None, "enob": None}
elif case == "quantized_16":  # a full-scale sine rounded to 16 bits, no dither
    full_scale, bits = 1.0, 16
    clean = sine(f0, 32767 / 32768, n)
    x = np.round(clean * 32768) / 32768
    err = x - clean
    enob = np.log2(2 * full_scale / (np.sqrt(np.mean(err ** 2)) * np.sqrt(12)))
    ref = {"enob": min(enob, 16.0)}
elif case == "weighted_a":  # white noise under a sine, A-weighted
    weighting = "A"
    noise = rng.normal(0, 1e-3, n)
    x = finish(sine(f0, amp, n) + noise, noise)
elif case == "delay_noise":  # noise and a copy 48.3 samples later
    n = 4096
    x = rng.standard_normal(n * 4)
    b = delayed(x, 48.3)
    ref = {"delay_samples": 48.3}
elif case == "delay_tone":   # a pure tone: its correlation has no single peak
    n = 4096
    x = sine(f0, amp, n * 4)
    b = sine(f0, amp, n * 4, 0.3 - 2 * np.pi * f0 * 10 / FS)
    ref = {"delay_samples": None, "phase_deg": float(np.degrees(
        np.angle(np.exp(-2j * np.pi * f0 * 10 / FS))))}
elif case in ("imd_smpte", "imd_ccif"):
    # Two tones through y = x + 0.01 x^2 + 0.005 x^3; each product's amplitude from a least-
    # squares fit of every tone and product at its exact frequency over the record.
    if case == "imd_smpte":
        f1, a1, f2, a2 = 60.0, 0.8, 7000.0, 0.2
        products = [f2 + k * f1 for k in (-3, -2, -1, 1, 2, 3)]
    else:
        f1, a1, f2, a2 = 19000.0, 0.5, 20000.0, 0.5
        products = [f2 - f1, 2 * f1 - f2, 2 * f2 - f1]
    t = np.arange(n) / FS
    xin = a1 * np.sin(2 * np.pi * f1 * t + 0.2) + a2 * np.sin(2 * np.pi * f2 * t + 0.7)
    x = xin + 0.01 * xin ** 2 + 0.005 * xin ** 3
    freqs = sorted({folded(f) for f in [f1, f2] + products +
                    [folded(h * f) for f in (f1, f2) for h in (2, 3)] +
                    [folded(f1 + f2), folded(2 * f1 + f2), folded(f1 + 2 * f2)]})
    cols = [np.ones(n)]
    for f in freqs:
        cols += [np.cos(2 * np.pi * f * t), np.sin(2 * np.pi * f * t)]
    coef = np.linalg.lstsq(np.stack(cols, axis=1), x, rcond=None)[0]
    amp = {f: np.hypot(coef[1 + 2 * i], coef[2 + 2 * i]) for i, f in enumerate(freqs)}
    if case == "imd_smpte":
        ref = {"imd": np.sqrt(sum(amp[folded(f)] ** 2 for f in products)) / amp[f2]}
    else:
        s2 = amp[f1] + amp[f2]
        ref = {"imd": amp[f2 - f1] / s2,
               "imd_d3": (amp[folded(2 * f1 - f2)] + amp[folded(2 * f2 - f1)]) / s2}
else:
    sys.exit("unknown case " + case)

if b is None:
    b = x
if case.startswith("delay"):
    frames = len(x) // n
np.asarray(x, dtype="<f8").tofile(out + "/a.bin")
np.asarray(b, dtype="<f8").tofile(out + "/b.bin")
with open(out + "/setup.txt", "w") as s:
    s.write("%d %d %.17g %.17g %.17g %s %.17g %d\n" % (n, frames, FS, low, high, weighting,
                                                      full_scale, bits))
with open(out + "/reference.txt", "w") as r:
    for k, v in ref.items():
        r.write("%s %s\n" % (k, "none" if v is None else "%.17g" % v))
