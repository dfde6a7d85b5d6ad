#include "measure/signal_readings.h"

#include "analysis/window_shapes.h"
#include "measure/tone_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The tone's search runs on a transform zero-padded to eight times a short record (up to this
// length), so its peak is placed to a small fraction of its own line before the fit.
constexpr std::size_t kLeastSearchLength = 16384;
// Lines of the record on either side of a component that its Blackman-Harris lobe fills.
constexpr int kLobe = 5;
// Below this many periods in the record the harmonics lie within each other's lobes: they are
// fitted with the fundamental instead of read from a spectrum.
constexpr double kSpectralPeriods = 12;
// The most harmonics fitted jointly with the fundamental.
constexpr int kMostFitted = 50;

std::size_t powerOfTwoFrom(std::size_t n) {
    std::size_t p = 2;
    while (p < n) p <<= 1;
    return p;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

// One-sided line powers (mean squares) of the plan's transform of `size` points that held n
// samples times a window of squares sum `squares`: line k holds 2|X_k|² / (size · Σw²).
void linePowers(FftPlan& p, double squares, std::vector<double>& out) {
    const std::size_t half = p.size() / 2;
    out.resize(half + 1);
    const double scale = 2 / (static_cast<double>(p.size()) * squares);
    for (std::size_t k = 0; k <= half; ++k)
        out[k] = std::norm(p.lines()[k]) * scale * (k == 0 || k == half ? 0.5 : 1);
}

} // namespace

FftPlan& ToneAnalysis::plan(std::size_t size) {
    auto& p = plans_[size];
    if (!p) p = std::make_unique<FftPlan>(size);
    return *p;
}

std::complex<double> ToneAnalysis::phasorAt(const double* x, int n, double omega) {
    const std::optional<ToneFit> fit = fitTone(x, n, omega, {1}, 0);
    if (!fit) return {};
    return {fit->terms[0].cosine, -fit->terms[0].sine};
}

RecordTone ToneAnalysis::analyze(const double* x, int n, double fs, const MeasurementBand& band) {
    RecordTone r;
    if (n < 16 || !(fs > 0)) {
        r.failure = "the record is too short";
        return r;
    }
    const auto un = static_cast<std::size_t>(n);
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        squares += x[i] * x[i];
    }
    const double mean = sum / n;
    const double meanSquare = squares / n;
    if (!std::isfinite(meanSquare)) {
        r.failure = "the samples are not finite";
        return r;
    }
    double varianceSum = 0;
    for (int i = 0; i < n; ++i) varianceSum += (x[i] - mean) * (x[i] - mean);
    if (!(varianceSum > 1e-24 * squares) || !(varianceSum > 0)) {
        r.failure = "no signal but DC";
        return r;
    }

    // The search: the record less its mean, Blackman-Harris weighted, zero-padded.
    if (window_.size() != un) {
        window_ = windowValues(WindowShape::BlackmanHarris, 0, un);
        windowSum_ = windowSquares_ = 0;
        for (double w : window_) {
            windowSum_ += w;
            windowSquares_ += w * w;
        }
    }
    const double windowSquares = windowSquares_;
    {
        FftPlan& search = plan(
            std::max(powerOfTwoFrom(un), std::min(kLeastSearchLength, 8 * powerOfTwoFrom(un))));
        const std::size_t size = search.size();
        double* points = search.points();
        for (std::size_t i = 0; i < un; ++i) points[i] = (x[i] - mean) * window_[i];
        std::fill(points + n, points + size, 0.0);
        search.forward();
        const std::size_t half = size / 2;
        const double perLine = static_cast<double>(size) / n; // padded lines per record line
        const auto lowest = static_cast<std::size_t>(std::ceil(kLeastPeriods * perLine));
        std::size_t top = lowest;
        double topPower = 0, below = 0;
        for (std::size_t k = 1; k <= half; ++k) {
            const double p = std::norm(search.lines()[k]);
            if (k < lowest)
                below = std::max(below, p);
            else if (p > topPower) {
                topPower = p;
                top = k;
            }
        }
        if (!(topPower > 0) || top >= half) {
            r.failure = "no tone below fs/2";
            return r;
        }
        if (top == lowest && below > topPower) {
            r.failure = "the strongest component lies below three periods of the record";
            return r;
        }
        double peak = static_cast<double>(top);
        const double a = std::norm(search.lines()[top - 1]), b = topPower,
                     c = std::norm(search.lines()[top + 1]);
        if (a > 0 && c > 0) {
            const double la = std::log(a), lb = std::log(b), lc = std::log(c);
            const double bend = la - 2 * lb + lc;
            if (bend < 0) peak += std::clamp(0.5 * (la - lc) / bend, -0.5, 0.5);
        }
        r.frequency = peak / static_cast<double>(size) * fs;
    }

    // Weighted by the Blackman-Harris window, the fit sees no more of a harmonic or another
    // tone a dozen lines away than the window's sidelobes, 92 dB down.
    std::optional<ToneFit> fit = fitTone(x, n, kTwoPi * r.frequency / fs, {1}, 10, window_.data());
    if (!fit || !(fit->terms[0].meanSquare() > 0)) {
        r.failure = "the sine fit does not converge";
        return r;
    }
    double f0 = fit->omega * fs / kTwoPi;
    const double periods = f0 * n / fs;
    if (periods < kLeastPeriods) {
        r.failure = "the tone holds fewer than three periods of the record";
        return r;
    }

    // The harmonics within the band, each where it folds; one that falls on DC, the
    // fundamental or an earlier harmonic (within two lines) cannot be told apart and is left.
    const double lineHz = fs / n;
    const double top = bandTop(band, fs);
    const int highest =
        std::min(kHighestHarmonic, std::max(10, static_cast<int>(std::floor(top / f0))));
    std::vector<RecordTone::Harmonic> harmonics;
    std::vector<double> taken{0.0, f0};
    for (int h = 2; h <= highest; ++h) {
        const double fh = foldedFrequency(h * f0, fs);
        if (fh < band.low || fh > top) continue;
        if (fh > fs / 2 - 2 * lineHz) continue;
        const bool clash = std::any_of(taken.begin(), taken.end(),
                                       [&](double f) { return std::abs(f - fh) < 2 * lineHz; });
        if (clash) continue;
        taken.push_back(fh);
        harmonics.push_back({h, fh, 0, weightingGain(band.weighting, fh)});
    }

    const bool fitted = periods < kSpectralPeriods;
    if (fitted) {
        // Few periods: the harmonics overlap in any spectrum, so they join the fit.
        std::vector<int> orders{1};
        if (harmonics.size() > static_cast<std::size_t>(kMostFitted))
            harmonics.resize(static_cast<std::size_t>(kMostFitted));
        for (const auto& h : harmonics) orders.push_back(h.order);
        if (std::optional<ToneFit> joint = fitTone(x, n, fit->omega, orders, 4)) {
            fit = joint;
            f0 = fit->omega * fs / kTwoPi;
            for (std::size_t i = 0; i < harmonics.size(); ++i) {
                harmonics[i].power = fit->terms[i + 1].meanSquare();
                harmonics[i].frequency = foldedFrequency(harmonics[i].order * f0, fs);
            }
        }
    } else {
        // Many periods: the frequency the weighted fit found serves a joint fit of the
        // fundamental and its harmonics without weights, so the noise weighs in no more than
        // least squares lets it.
        std::vector<int> orders{1};
        for (const auto& h : harmonics) orders.push_back(h.order);
        if (std::optional<ToneFit> joint = fitTone(x, n, fit->omega, orders, 0)) {
            fit = joint;
            for (std::size_t i = 0; i < harmonics.size(); ++i)
                harmonics[i].power = fit->terms[i + 1].meanSquare();
        }
    }
    r.frequency = f0;
    r.fundamental = fit->terms[0].meanSquare();
    r.phasor = {fit->terms[0].cosine, -fit->terms[0].sine};

    // The residual: everything but the offset and the fundamental.
    residual_.resize(un);
    subtractFit(*fit, x, n, residual_.data(), [](int order) { return order != 1; });
    if (!fitted) {
        // Each harmonic's level from the window-weighted transform of the residual at its very
        // frequency, which another tone or a spur cannot pull as it pulls an unweighted fit;
        // near DC or fs/2, where its lobe meets its image, the fit's.
        for (auto& h : harmonics)
            if (h.frequency > kSpectralPeriods / 2 * lineHz &&
                h.frequency < fs / 2 - kSpectralPeriods / 2 * lineHz)
                h.power = windowedPower(residual_.data(), window_.data(), windowSum_, n,
                                        kTwoPi * h.frequency / fs);
    }

    FftPlan& lines = plan(powerOfTwoFrom(un));
    const std::size_t size = lines.size();
    const std::size_t half = size / 2;
    const double spacing = fs / static_cast<double>(size);
    const double perLine = static_cast<double>(size) / n;
    std::vector<double> plain;
    std::copy(residual_.begin(), residual_.end(), lines.points());
    std::fill(lines.points() + n, lines.points() + size, 0.0);
    lines.forward();
    // Rectangular: Parseval's sum over the band's lines is the residual's power there.
    linePowers(lines, static_cast<double>(n), plain);
    for (std::size_t k = 1; k <= half; ++k) {
        const double f = static_cast<double>(k) * spacing;
        r.residualFull += plain[k];
        if (f >= band.low && f <= top) r.residual += plain[k] * weightingGain(band.weighting, f);
    }

    // Whether it is a tone: the fit against the residual's median line near it (64 of the
    // record's lines either side, the fitted lines themselves left out), in the record's own
    // line width.
    {
        const double k0 = f0 / spacing;
        const double from = std::max(1.0, k0 - 64 * perLine);
        const double to = std::min(static_cast<double>(half), k0 + 64 * perLine);
        std::vector<double> beside;
        for (auto k = static_cast<std::size_t>(from); k <= static_cast<std::size_t>(to); ++k) {
            const double f = static_cast<double>(k) * spacing;
            const bool nearComponent = std::any_of(taken.begin() + 1, taken.end(), [&](double c) {
                return std::abs(f - c) <= 3 * lineHz;
            });
            if (!nearComponent) beside.push_back(plain[k]);
        }
        // A line of noise is an exponential variable: its median is ln 2 of its mean.
        const double density = median(beside) / std::log(2.0) * perLine;
        if (!(r.fundamental > 1e-12 * meanSquare) ||
            !(r.fundamental > std::pow(10.0, kToneMargin / 10) * density)) {
            r.failure = "no tone stands 25 dB above the noise beside it";
            return r;
        }
    }

    // The rest: the residual less the harmonics. Fitted jointly with the fundamental above
    // where the record holds few periods; otherwise each on its own at its multiple of the
    // fundamental, weighted by the window, which keeps the others out of its fit.
    std::vector<double> rest(un);
    subtractFit(*fit, x, n, rest.data(), [](int) { return false; });

    // The noise: the rest's power in the band, with the share of it that each fitted term in
    // the band took along (a line of the record's each) given back.
    std::copy(rest.begin(), rest.end(), lines.points());
    std::fill(lines.points() + n, lines.points() + size, 0.0);
    lines.forward();
    linePowers(lines, static_cast<double>(n), plain);
    double noise = 0, bandLines = 0;
    for (std::size_t k = 1; k <= half; ++k) {
        const double f = static_cast<double>(k) * spacing;
        if (f >= band.low && f <= top) {
            noise += plain[k] * weightingGain(band.weighting, f);
            bandLines += 1;
        }
    }
    bandLines /= perLine;
    double fittedLines = 0;
    for (const ToneFit::Term& term : fit->terms) {
        const double f = foldedFrequency(term.order * f0, fs);
        if (f >= band.low && f <= top) fittedLines += 1;
    }
    r.noise = bandLines > fittedLines ? noise * bandLines / (bandLines - fittedLines) : noise;

    // The strongest spur: the rest's strongest line in the band, by its Blackman-Harris lobe
    // (the lobe's lines hold a component's power whatever its place between lines), or a
    // harmonic where one is stronger.
    double* points = lines.points();
    for (std::size_t i = 0; i < un; ++i) points[i] = rest[i] * window_[i];
    std::fill(points + n, points + size, 0.0);
    lines.forward();
    std::vector<double> shaped;
    linePowers(lines, windowSquares, shaped);
    const auto lobe = static_cast<long>(std::ceil(kLobe * perLine));
    std::size_t strongest = 0;
    for (std::size_t k = 1; k <= half; ++k) {
        const double f = static_cast<double>(k) * spacing;
        if (f >= band.low && f <= top && (strongest == 0 || shaped[k] > shaped[strongest]))
            strongest = k;
    }
    if (strongest > 0) {
        const auto centre = static_cast<long>(strongest);
        double power = 0, ring = 0;
        long count = 0, ringCount = 0;
        for (long k = centre - 3 * lobe; k <= centre + 3 * lobe; ++k) {
            if (k < 1 || k > static_cast<long>(half)) continue;
            if (std::abs(k - centre) <= lobe) {
                power += shaped[static_cast<std::size_t>(k)];
                ++count;
            } else {
                ring += shaped[static_cast<std::size_t>(k)];
                ++ringCount;
            }
        }
        const double beside = ringCount > 0 ? ring / static_cast<double>(ringCount) : 0;
        r.spur = std::max(0.0, power - beside * static_cast<double>(count));
    }
    // A second tone no more than 20 dB down makes a two-tone signal: its intermodulation.
    if (strongest > 0 && r.spur >= r.fundamental / 100) {
        const double guess = kTwoPi * static_cast<double>(strongest) * spacing / fs;
        if (const std::optional<ToneFit> other =
                fitTone(rest.data(), n, guess, {1}, 6, window_.data()))
            r.imd = intermodulation(x, window_.data(), n, fs, f0, r.fundamental,
                                    other->omega * fs / kTwoPi, other->terms[0].meanSquare());
    }
    for (const auto& h : harmonics) r.spur = std::max(r.spur, h.power);
    r.harmonics = std::move(harmonics);
    return r;
}

} // namespace tavo
