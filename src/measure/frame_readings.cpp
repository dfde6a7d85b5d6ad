#include "measure/frame_readings.h"

#include "analysis/window_shapes.h"
#include "core/analyzer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tavo {

FrameView frameView(const Analyzer& a) {
    FrameView v;
    v.n = a.npoint;
    v.k = a.nline;
    v.df = a.df;
    for (int ch = 0; ch < 2; ++ch) {
        v.wave[static_cast<std::size_t>(ch)] = a.wave.column(ch);
        v.power[static_cast<std::size_t>(ch)] = a.pwrsp.column(ch);
    }
    v.crossRe = a.crsre.data();
    v.crossIm = a.crsim.data();
    v.window = a.wintab.column(a.winidx);
    v.frames = a.avgon && a.avgmode == "pwr sp" ? std::max(1, static_cast<int>(a.avgcount)) : 1;
    if (a.ampcorr) {
        const double gain = coherentGain(v.window, static_cast<std::size_t>(v.n));
        if (gain > 0) v.gain = gain;
    }
    return v;
}

FrameReadings readFrame(const FrameView& v) {
    FrameReadings r;
    WindowSums ws = windowSums(v.window, v.n);
    // Corrected lines are those of the window divided by its mean: its mean square shrinks by
    // the mean squared.
    ws.meanSquare /= v.gain * v.gain;
    for (std::size_t ch = 0; ch < 2; ++ch)
        r.channel[ch] = readChannel(v.wave[ch], v.n, v.power[ch], v.k, v.df, ws, v.frames);

    // The phase at the line of ChA's fundamental (the sign: see below).
    const ChannelReadings& first = r.channel[0];
    if (first.frequency && first.level) {
        const int line = static_cast<int>(std::lround(*first.frequency / v.df));
        if (line > 0 && line <= v.k && (v.crossRe[line] != 0 || v.crossIm[line] != 0))
            r.phase = std::atan2(v.crossIm[line], v.crossRe[line]) * 180 / std::numbers::pi;
    }

    // The lines hold the sine sums with a plus sign, so the cross spectrum ChA·conj(ChB) here
    // is the conjugate of the textbook one: its phase is ChB's minus ChA's (above), and a delay
    // d of ChB turns it by −ω·d, from one line to the next by −2π·d / N, which
    // Σ C(k+1)·conj(C(k)) weighs by the lines' power. Lags up to N/2 either way.
    std::complex<double> turn;
    for (int k = 1; k < v.k; ++k)
        turn += std::complex<double>(v.crossRe[k + 1], v.crossIm[k + 1]) *
                std::conj(std::complex<double>(v.crossRe[k], v.crossIm[k]));
    if (std::abs(turn) > 0 && std::isfinite(std::abs(turn)))
        r.delay = -std::arg(turn) / (2 * std::numbers::pi * v.df);
    return r;
}

} // namespace tavo
