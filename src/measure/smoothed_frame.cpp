#include "measure/smoothed_frame.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// Which parts a view reads: the level (MAG), the direction (the phases), or both.
bool readsLevel(std::string_view view) {
    return view == "MAG" || view == "REAL" || view == "IMAG";
}
bool readsDirection(std::string_view view) {
    return view != "MAG";
}

// A value of the smoothed level in the direction of the complex mean; a mean of exactly zero
// has no direction and keeps its level on the real axis. Where the view reads only one of
// them, that one alone: the level on the real axis, or the mean itself (its angle the phase).
std::complex<double> recombine(double level, std::complex<double> mean, std::string_view view) {
    if (!readsDirection(view)) return {level, 0};
    if (!readsLevel(view)) return mean;
    const double m = std::sqrt(std::norm(mean));
    if (!std::isfinite(level) || !std::isfinite(m)) return {std::nan(""), std::nan("")};
    return m == 0 ? std::complex<double>(level, 0) : mean * (level / m);
}

} // namespace

bool SmoothedFrame::smooths(std::string_view mode) {
    return mode == "SPEC" || mode == "CRSP" || mode == "XFER";
}

FrameData SmoothedFrame::apply(const FrameData& d, int fraction) {
    FrameData out = d;
    if (fraction <= 0 || !smooths(d.mode) || d.nline < 1) return out;
    if (!smoothing_ || smoothing_->fraction() != OctaveSmoothing(fraction).fraction())
        smoothing_.emplace(fraction);
    const auto count = static_cast<std::size_t>(d.nline) + 1;
    values_.resize(count);
    means_.resize(count);
    levels_.resize(count);
    meanLevels_.resize(count);
    re_.resize(count);
    im_.resize(count);
    power_.resize(count);
    if (d.mode == "SPEC") {
        if (d.ch == 0 || d.ch == 1) smoothSpectrum(d, *smoothing_, out);
    } else if (d.ch == 2) {
        smoothCross(d, *smoothing_, d.mode == "XFER", out);
    }
    return out;
}

void SmoothedFrame::smoothParts(OctaveSmoothing& s, std::size_t lines, bool levels,
                                bool directions) {
    if (levels)
        s.smoothPower(levels_.data(), lines, meanLevels_.data());
    else
        std::fill(meanLevels_.begin(), meanLevels_.end(), 1.0);
    if (directions)
        s.smoothComplex(values_.data(), lines, means_.data());
    else
        std::fill(means_.begin(), means_.end(), std::complex<double>(1, 0));
}

void SmoothedFrame::smoothSpectrum(const FrameData& d, OctaveSmoothing& s, FrameData& out) {
    const int ch = d.ch;
    const auto lines = static_cast<std::size_t>(d.nline);
    const double* re = d.specre[ch];
    const double* im = d.specim[ch];
    if (d.view == "MAG") {
        // The power spectrum is a power already: its plain mean.
        s.smoothPower(d.pwrsp[ch], lines, power_.data());
        out.pwrsp[ch] = power_.data();
        return;
    }
    for (std::size_t k = 0; k <= lines; ++k) {
        values_[k] = {re[k], im[k]};
        levels_[k] = std::norm(values_[k]);
    }
    smoothParts(s, lines, readsLevel(d.view), true);
    re_[0] = re[0];
    im_[0] = im[0];
    for (std::size_t k = 1; k <= lines; ++k) {
        const std::complex<double> v = recombine(std::sqrt(meanLevels_[k]), means_[k], d.view);
        re_[k] = v.real();
        im_[k] = v.imag();
    }
    out.specre[ch] = re_.data();
    out.specim[ch] = im_.data();
}

void SmoothedFrame::smoothCross(const FrameData& d, OctaveSmoothing& s, bool transfer,
                                FrameData& out) {
    const auto lines = static_cast<std::size_t>(d.nline);
    const double* paa = d.pwrsp[0];
    for (std::size_t k = 0; k <= lines; ++k) {
        const std::complex<double> g(d.crsre[k], d.crsim[k]);
        // The transfer function is smoothed as itself, not as a quotient of smoothed spectra:
        // its level then stands for every line of the band, however ChA's power varies.
        // A line without ChA power has no transfer function.
        values_[k] =
            transfer ? (paa[k] != 0 ? g / paa[k] : std::complex<double>(std::nan(""), 0)) : g;
        levels_[k] = transfer ? std::norm(values_[k]) : std::sqrt(std::norm(g));
    }
    smoothParts(s, lines, readsLevel(d.view), readsDirection(d.view));
    re_[0] = d.crsre[0];
    im_[0] = d.crsim[0];
    power_[0] = paa[0];
    for (std::size_t k = 1; k <= lines; ++k) {
        const double level = transfer ? std::sqrt(meanLevels_[k]) : meanLevels_[k];
        std::complex<double> v = recombine(level, means_[k], d.view);
        if (transfer) {
            // Kept as a cross spectrum over ChA's power, which the transfer function's
            // readers divide by: unit power, so the quotient is the smoothed value itself.
            power_[k] = std::isfinite(v.real()) ? 1.0 : std::nan("");
        }
        re_[k] = v.real();
        im_[k] = v.imag();
    }
    out.crsre = re_.data();
    out.crsim = im_.data();
    if (transfer) out.pwrsp[0] = power_.data();
}

} // namespace tavo
