/*
 * Turns spectra into the values and levels a spectrogram shows: a channel's power in dB, or the
 * coherence as it is. SpectrumSum adds each frame's per-line channel powers and cross-spectrum
 * parts after reset has set the line count. Its values method divides by the frame count, and
 * levels then converts the result. frameValues and frameLevels do the same for a single frame's
 * arrays.
 */
#include "measure/spectrogram_levels.h"

#include "analysis/power_spectra.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavo {

namespace {

// Zero or negative power gives −inf rather than an error, e.g. 0.01 gives −20 dB.
double decibels(double power) {
    return power > 0 ? 10 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

// coherenceOf is called only where both powers are positive. A line where a channel has no power
// gets NaN.
double coherence(double pa, double pb, double cre, double cim) {
    return pa * pb > 0 ? coherenceOf(pa, pb, cre, cim) : std::numeric_limits<double>::quiet_NaN();
}

// A null array adds nothing, leaving that sum as it was. Otherwise x must hold sum.size() values,
// the count set by reset.
void add(std::vector<double>& sum, const double* x) {
    if (!x) return;
    for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += x[k];
}

} // namespace

const char* signalName(SpectrogramSignal signal) {
    switch (signal) {
    case SpectrogramSignal::ChA:
        return "ChA";
    case SpectrogramSignal::ChB:
        return "ChB";
    case SpectrogramSignal::Coherence:
        break;
    }
    return "COH";
}

void SpectrumSum::reset(int lines) {
    lines_ = lines;
    frames_ = 0;
    // Any reset discards the frames summed before it.
    for (auto* v : {&pa_, &pb_, &cre_, &cim_}) v->assign(static_cast<std::size_t>(lines), 0.0);
}

void SpectrumSum::add(const double* pa, const double* pb, const double* cre, const double* cim) {
    tavo::add(pa_, pa);
    tavo::add(pb_, pb);
    tavo::add(cre_, cre);
    tavo::add(cim_, cim);
    ++frames_;
}

void SpectrumSum::values(SpectrogramSignal signal, double* out) const {
    // With no frames, out is left untouched.
    if (frames_ == 0) return;
    // The coherence of means is the same with sums: the frame count cancels.
    const double n = frames_;
    for (std::size_t k = 0; k < pa_.size(); ++k) {
        switch (signal) {
        case SpectrogramSignal::ChA:
            out[k] = pa_[k] / n;
            break;
        case SpectrogramSignal::ChB:
            out[k] = pb_[k] / n;
            break;
        case SpectrogramSignal::Coherence:
            out[k] = coherence(pa_[k], pb_[k], cre_[k], cim_[k]);
            break;
        }
    }
}

void SpectrumSum::levels(SpectrogramSignal signal, double* out) const {
    if (frames_ == 0) return;
    values(signal, out);
    // Converts in place in out, which works because each level depends only on the value at its
    // own line.
    levelsOf(signal, out, lines_, out);
}

void frameValues(SpectrogramSignal signal, const double* pa, const double* pb, const double* cre,
                 const double* cim, int lines, double* out) {
    const auto n = static_cast<std::size_t>(lines);
    switch (signal) {
    case SpectrogramSignal::ChA:
        std::copy(pa, pa + n, out);
        break;
    case SpectrogramSignal::ChB:
        std::copy(pb, pb + n, out);
        break;
    case SpectrogramSignal::Coherence:
        for (std::size_t k = 0; k < n; ++k) out[k] = coherence(pa[k], pb[k], cre[k], cim[k]);
        break;
    }
}

void frameLevels(SpectrogramSignal signal, const double* pa, const double* pb, const double* cre,
                 const double* cim, int lines, double* out) {
    frameValues(signal, pa, pb, cre, cim, lines, out);
    levelsOf(signal, out, lines, out);
}

double levelOf(SpectrogramSignal signal, double value) {
    // The coherence is shown as its value, without dB.
    return signal == SpectrogramSignal::Coherence ? value : decibels(value);
}

void levelsOf(SpectrogramSignal signal, const double* values, int lines, double* out) {
    // out may be values itself, since out[k] is read from values[k] alone.
    for (int k = 0; k < lines; ++k) out[k] = levelOf(signal, values[k]);
}

} // namespace tavo
