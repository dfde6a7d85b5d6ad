#pragma once
// Helpers shared by the spectral tests: choosing the frame geometry, filling frames, and a
// complex DFT written from its definition, independent of the analyzer's tables.

#include "instrument/analyzer.h"

#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace tavo::test {

// Steps the N buttons until the frame has n points.
inline void setPoints(Analyzer& a, int n) {
    for (int i = 0; i < 3 && a.npoint != n; ++i) a.cmdPup_click();
}

// Fills channel ch of the frame with f(n).
template <class F> void fillChannel(Analyzer& a, int ch, F f) {
    for (int n = 0; n <= a.lastpt; ++n) a.wave(n, ch) = f(n);
}

// Fills both channels with independent uniform noise in [-amplitude, amplitude].
inline void fillNoise(Analyzer& a, std::mt19937& rng, double amplitude) {
    std::uniform_real_distribution<double> u(-amplitude, amplitude);
    for (int ch = 0; ch < 2; ++ch) fillChannel(a, ch, [&](int) { return u(rng); });
}

// (c / N) × Σ x(n) × weight(n) × exp(+j 2π k n / N), c = 1 for line 0 and 2 above, with the
// angle reduced exactly (k n mod N) before it meets π.
inline std::vector<std::complex<double>>
referenceLines(const std::vector<double>& x, const std::vector<double>& weight, int lines) {
    const auto n = static_cast<long long>(x.size());
    std::vector<std::complex<double>> out(static_cast<std::size_t>(lines) + 1);
    for (long long k = 0; k <= lines; ++k) {
        std::complex<double> sum = 0;
        for (long long i = 0; i < n; ++i) {
            const double angle =
                2 * std::numbers::pi * static_cast<double>((k * i) % n) / static_cast<double>(n);
            sum += x[static_cast<std::size_t>(i)] * weight[static_cast<std::size_t>(i)] *
                   std::polar(1.0, angle);
        }
        out[static_cast<std::size_t>(k)] = sum * ((k == 0 ? 1.0 : 2.0) / static_cast<double>(n));
    }
    return out;
}

// Sample n of a 1 V sine or cosine that completes `periods` periods in an N-point frame.
inline double sineAt(int n, int periods, int points) {
    return std::sin(2 * std::numbers::pi * static_cast<double>((periods * n) % points) / points);
}
inline double cosineAt(int n, int periods, int points) {
    return std::cos(2 * std::numbers::pi * static_cast<double>((periods * n) % points) / points);
}

} // namespace tavo::test
