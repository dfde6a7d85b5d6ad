#include "measure/signal_readings.h"

#include "measure/tone_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Lines of the record on either side of a component that the fine window's lobe fills.
constexpr int kLobe = 8;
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

// Albrecht's seven-term cosine window: sidelobes 180 dB down, its main lobe seven lines either
// side. Harmonics 40 dB up leak nothing into noise 80 dB below them, as the four-term
// Blackman-Harris window's 92 dB would.
constexpr std::array<double, 7> kFineWindow{0.27105140069342, 0.43329793923448, 0.21812299954311,
                                            0.06592544638803, 0.01081174209837, 0.00077658482522,
                                            0.00001388721735};

// Line k of a real record's transform of `size` lines, from its lines 0 … size/2.
std::complex<double> lineAt(const std::complex<double>* lines, long k, long size) {
    k = ((k % size) + size) % size;
    return k <= size / 2 ? lines[k] : std::conj(lines[size - k]);
}

// One-sided line powers (mean squares): line k of a transform of `size` points that held a
// window of square sum `squares` holds 2|X_k|² / (size · squares), lines 0 and size/2 half that.
double linePower(std::complex<double> line, std::size_t k, std::size_t size, double squares) {
    const double edge = (k == 0 || k == size / 2) ? 0.5 : 1;
    return std::norm(line) * 2 / (static_cast<double>(size) * squares) * edge;
}

} // namespace

ToneAnalysis::ToneAnalysis() {
    coarse_.terms.assign(kBlackmanHarris.begin(), kBlackmanHarris.end());
    fine_.terms.assign(kFineWindow.begin(), kFineWindow.end());
}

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

void ToneAnalysis::Window::fit(std::size_t n) {
    if (values.size() == n) return;
    values.assign(n, 0.0);
    fillCosineWindow(terms.data(), terms.size(), values.data(), n);
    sum = squares = 0;
    for (double w : values) {
        sum += w;
        squares += w * w;
    }
}

void ToneAnalysis::lineSpectra(const double* x, int n, const Window& window,
                               std::vector<double>& plain, std::vector<double>& shaped) {
    const auto un = static_cast<std::size_t>(n);
    FftPlan& p = plan(powerOfTwoFrom(un));
    const std::size_t size = p.size(), half = size / 2;
    double mean = 0;
    for (int i = 0; i < n; ++i) mean += x[i];
    mean /= n;
    double* points = p.points();
    for (std::size_t i = 0; i < un; ++i) points[i] = x[i] - mean;
    std::fill(points + un, points + size, 0.0);
    p.forward();
    const std::complex<double>* lines = p.lines();
    plain.resize(half + 1);
    shaped.resize(half + 1);
    for (std::size_t k = 0; k <= half; ++k)
        plain[k] = linePower(lines[k], k, size, static_cast<double>(n));
    if (size == un) {
        // A cosine window's transform is a few lines wide: line m of the weighted record is
        // a_0·X(m) + Σ (−1)^k a_k/2 · (X(m−k) + X(m+k)), so one transform serves both spectra.
        const auto s = static_cast<long>(size);
        const auto terms = static_cast<long>(window.terms.size());
        std::array<double, 8> taps{};
        for (long j = 1; j < terms; ++j) {
            const double tap = window.terms[static_cast<std::size_t>(j)] / 2;
            taps[static_cast<std::size_t>(j)] = j % 2 == 1 ? -tap : tap;
        }
        for (std::size_t k = 0; k <= half; ++k) {
            const auto m = static_cast<long>(k);
            std::complex<double> v = window.terms[0] * lines[k];
            if (m >= terms && m + terms <= static_cast<long>(half)) {
                for (long j = 1; j < terms; ++j)
                    v += taps[static_cast<std::size_t>(j)] *
                         (lines[k - static_cast<std::size_t>(j)] +
                          lines[k + static_cast<std::size_t>(j)]);
            } else {
                for (long j = 1; j < terms; ++j)
                    v += taps[static_cast<std::size_t>(j)] *
                         (lineAt(lines, m - j, s) + lineAt(lines, m + j, s));
            }
            shaped[k] = linePower(v, k, size, window.squares);
        }
        return;
    }
    for (std::size_t i = 0; i < un; ++i) points[i] = (x[i] - mean) * window.values[i];
    std::fill(points + un, points + size, 0.0);
    p.forward();
    for (std::size_t k = 0; k <= half; ++k)
        shaped[k] = linePower(lines[k], k, size, window.squares);
}

RecordTone ToneAnalysis::analyze(const double* x, int n, double fs, const MeasurementBand& band) {
    using namespace notmeasurable;
    RecordTone r;
    for (int i = 0; i < n; ++i) {
        r.sum += x[i];
        r.squares += x[i] * x[i];
        r.peak = std::max(r.peak, std::abs(x[i]));
    }
    if (n < 16 || !(fs > 0)) {
        r.failure = kTooShort;
        return r;
    }
    const auto un = static_cast<std::size_t>(n);
    const double mean = r.sum / n;
    const double meanSquare = r.squares / n;
    if (!std::isfinite(meanSquare)) {
        r.failure = kNotFinite;
        return r;
    }
    double varianceSum = 0;
    for (int i = 0; i < n; ++i) varianceSum += (x[i] - mean) * (x[i] - mean);
    if (!(varianceSum > 1e-24 * r.squares) || !(varianceSum > 0)) {
        r.failure = kOnlyDc;
        return r;
    }
    coarse_.fit(un);
    fine_.fit(un);
    // The search: the strongest line of the record's Blackman-Harris spectrum from three
    // periods up, placed between lines by the parabola through the logarithms of its lobe's
    // top three lines (the lobe is nearly Gaussian), within a few hundredths of a line.
    lineSpectra(x, n, coarse_, plain_, shaped_);
    const std::size_t size = powerOfTwoFrom(un);
    const std::size_t half = size / 2;
    const double spacing = fs / static_cast<double>(size);
    const double perLine = static_cast<double>(size) / n; // lines of the transform per record line
    {
        const auto lowest = static_cast<std::size_t>(std::ceil(kLeastPeriods * perLine));
        std::size_t top = lowest;
        double topPower = 0, below = 0;
        for (std::size_t k = 1; k <= half; ++k) {
            const double p = shaped_[k];
            if (k < lowest)
                below = std::max(below, p);
            else if (p > topPower) {
                topPower = p;
                top = k;
            }
        }
        if (!(topPower > 0) || top >= half) {
            r.failure = kNoTone;
            return r;
        }
        if (top == lowest && below > topPower) {
            r.failure = kBelowLowest;
            return r;
        }
        double peak = static_cast<double>(top);
        const double a = shaped_[top - 1], b = topPower, c = shaped_[top + 1];
        if (a > 0 && c > 0) {
            const double la = std::log(a), lb = std::log(b), lc = std::log(c);
            const double bend = la - 2 * lb + lc;
            if (bend < 0) peak += std::clamp(0.5 * (la - lc) / bend, -0.5, 0.5);
        }
        r.frequency = peak * spacing;
    }

    // Weighted by the Blackman-Harris window, the fit sees no more of a harmonic or another
    // tone a dozen lines away than the window's sidelobes, 92 dB down.
    std::optional<ToneFit> fit =
        fitTone(x, n, kTwoPi * r.frequency / fs, {1}, 10, coarse_.values.data());
    if (!fit || !(fit->terms[0].meanSquare() > 0)) {
        r.failure = kNoFit;
        return r;
    }
    double f0 = fit->omega * fs / kTwoPi;
    const double periods = f0 * n / fs;
    if (periods < kLeastPeriods) {
        r.failure = kTooFewPeriods;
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
    auto inBand = [&](std::size_t k) {
        const double f = static_cast<double>(k) * spacing;
        return f >= band.low && f <= top;
    };
    auto gain = [&](std::size_t k) {
        return weightingGain(band.weighting, static_cast<double>(k) * spacing);
    };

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
    }
    r.frequency = f0;
    r.fundamental = fit->terms[0].meanSquare();
    r.phasor = {fit->terms[0].cosine, -fit->terms[0].sine};

    // The residual: everything but the offset and the fundamental. Its rectangular spectrum
    // sums to its power in the band (Parseval); the Blackman-Harris one places its components.
    residual_.resize(un);
    subtractFit(*fit, x, n, residual_.data(), [](int order) { return order != 1; });
    lineSpectra(residual_.data(), n, fine_, plain_, shaped_);
    for (std::size_t k = 1; k <= half; ++k) {
        r.residualFull += plain_[k];
        if (inBand(k)) r.residual += plain_[k] * gain(k);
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
            if (!nearComponent) beside.push_back(plain_[k]);
        }
        // A line of noise is an exponential variable: its median is ln 2 of its mean.
        const double density = median(beside) / std::log(2.0) * perLine;
        if (!(r.fundamental > 1e-12 * meanSquare) ||
            !(r.fundamental > std::pow(10.0, kToneMargin / 10) * density)) {
            r.failure = kUnderNoise;
            return r;
        }
    }

    // A component's lobe in the residual's seven-term-window spectrum: the lines that hold its
    // power wherever it falls between lines, less the noise in them, which the mean line of the
    // ring beside the lobe (other lobes left out) stands for.
    const auto lobe = static_cast<long>(std::ceil(kLobe * perLine));
    const auto last = static_cast<long>(half);
    std::vector<char> lobed(half + 1, 0);
    auto lineOf = [&](double f) { return std::lround(f / spacing); };
    // DC's lobe among them: the record's mean is not its offset where components end between
    // lines, and what is left of it spreads over the window's lobe.
    for (double f : taken)
        for (long k = lineOf(f) - lobe; k <= lineOf(f) + lobe; ++k)
            if (k >= 1 && k <= last) lobed[static_cast<std::size_t>(k)] = 1;
    struct Lobe {
        double power = 0; // the component's, the noise taken out
        double noise = 0; // the ring's mean line times the lobe's lines in the band, weighted
    };
    auto lobeAt = [&](long centre) {
        double power = 0, ring = 0, inside = 0, weighted = 0;
        long ringCount = 0;
        for (long k = centre - 3 * lobe; k <= centre + 3 * lobe; ++k) {
            if (k < 1 || k > last) continue;
            const auto uk = static_cast<std::size_t>(k);
            if (std::abs(k - centre) <= lobe) {
                power += shaped_[uk];
                inside += 1;
                if (inBand(uk)) weighted += gain(uk);
            } else if (!lobed[uk]) {
                ring += shaped_[uk];
                ++ringCount;
            }
        }
        const double line = ringCount > 0 ? ring / static_cast<double>(ringCount) : 0;
        return Lobe{std::max(0.0, power - line * inside), line * weighted};
    };

    double noise = 0;
    if (!fitted) {
        // Each harmonic by its lobe, or near DC and fs/2, where its lobe meets its image, by a
        // fit at its very frequency; the noise is the band's lines outside the lobes and, in
        // each lobe, what the ring beside it holds.
        for (std::size_t k = 1; k <= half; ++k)
            if (!lobed[k] && inBand(k)) noise += shaped_[k] * gain(k);
        noise += lobeAt(0).noise + lobeAt(lineOf(f0)).noise;
        for (auto& h : harmonics) {
            const Lobe l = lobeAt(lineOf(h.frequency));
            noise += l.noise;
            h.power = l.power;
            if (h.frequency < kSpectralPeriods / 2 * lineHz ||
                h.frequency > fs / 2 - kSpectralPeriods / 2 * lineHz) {
                if (const std::optional<ToneFit> own =
                        fitTone(residual_.data(), n, kTwoPi * h.frequency / fs, {1}, 0))
                    h.power = own->terms[0].meanSquare();
            }
        }
    } else {
        // The rest, with the harmonics fitted jointly taken out too: the noise is its power in
        // the band, with the share of it each fitted term took along (a line of the record's
        // each) given back.
        std::vector<double> rest(un), restShaped;
        subtractFit(*fit, x, n, rest.data(), [](int) { return false; });
        std::vector<double> restPlain;
        lineSpectra(rest.data(), n, fine_, restPlain, restShaped);
        double bandLines = 0;
        for (std::size_t k = 1; k <= half; ++k)
            if (inBand(k)) {
                noise += restPlain[k] * gain(k);
                bandLines += 1;
            }
        bandLines /= perLine;
        double fittedLines = 0;
        for (const ToneFit::Term& term : fit->terms) {
            const double f = foldedFrequency(term.order * f0, fs);
            if (f >= band.low && f <= top) fittedLines += 1;
        }
        if (bandLines > fittedLines) noise *= bandLines / (bandLines - fittedLines);
    }
    r.noise = noise;

    // The strongest spur: the residual's strongest line in the band by its lobe's power, or a
    // harmonic where one is stronger.
    std::size_t strongest = 0;
    for (std::size_t k = 1; k <= half; ++k)
        if (inBand(k) && (strongest == 0 || shaped_[k] > shaped_[strongest])) strongest = k;
    if (strongest > 0) r.spur = lobeAt(static_cast<long>(strongest)).power;
    // A second tone no more than 20 dB down makes a two-tone signal: its intermodulation.
    if (strongest > 0 && r.spur >= r.fundamental / 100) {
        const double guess = kTwoPi * static_cast<double>(strongest) * spacing / fs;
        if (const std::optional<ToneFit> other =
                fitTone(residual_.data(), n, guess, {1}, 6, coarse_.values.data()))
            r.imd = intermodulation(x, coarse_.values.data(), coarse_.sum, n, fs, f0, r.fundamental,
                                    other->omega * fs / kTwoPi, other->terms[0].meanSquare());
    }
    for (const auto& h : harmonics) r.spur = std::max(r.spur, h.power);
    r.harmonics = std::move(harmonics);
    return r;
}

} // namespace tavo
