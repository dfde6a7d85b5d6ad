#include "measure/frame_readings.h"

#include "analysis/fft_transforms.h"
#include "core/analyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

FrameReadings FrameMeter::read(const Analyzer& a) {
    FrameReadings r;
    const int n = a.npoint;
    const int k = a.nline;
    const WindowSums ws = windowSums(a.wintab.column(a.winidx), n);
    // Power spectra averaged as power hold the mean of that many frames.
    const int frames =
        a.avgon && a.avgmode == "pwr sp" ? std::max(1, static_cast<int>(a.avgcount)) : 1;
    for (int ch = 0; ch < 2; ++ch)
        r.channel[static_cast<std::size_t>(ch)] =
            readChannel(a.wave.column(ch), n, a.pwrsp.column(ch), k, a.df, ws, frames);

    // The phase at the line of ChA's fundamental.
    const ChannelReadings& first = r.channel[0];
    if (first.frequency && first.level) {
        const int line = static_cast<int>(std::lround(*first.frequency / a.df));
        if (line > 0 && line <= k && (a.crsre(line) != 0 || a.crsim(line) != 0))
            r.phase = std::atan2(-a.crsim(line), a.crsre(line)) * 180 / std::numbers::pi;
    }

    // The cross-correlation over the analysed lines: Σ Re(C·e^(−jωτ)) peaks at ChB's delay.
    if (!plan_ || plan_->size() != static_cast<std::size_t>(n))
        plan_ = std::make_unique<FftPlan>(static_cast<std::size_t>(n));
    correlation_.resize(static_cast<std::size_t>(n));
    fftCosineSineSums(*plan_, 0, a.crsre.data(), a.crsim.data(), 1, static_cast<std::size_t>(k),
                      correlation_.data());
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (correlation_[static_cast<std::size_t>(i)] >
            correlation_[static_cast<std::size_t>(best)])
            best = i;
    const double peak = correlation_[static_cast<std::size_t>(best)];
    if (peak > 0 && std::isfinite(peak)) {
        const double before = correlation_[static_cast<std::size_t>((best + n - 1) % n)];
        const double after = correlation_[static_cast<std::size_t>((best + 1) % n)];
        const double den = before - 2 * peak + after;
        const double shift = den < 0 ? 0.5 * (before - after) / den : 0;
        const double lag = (best > n / 2 ? best - n : best) + shift;
        r.delay = lag / (n * a.df);
    }
    return r;
}

} // namespace tavo
