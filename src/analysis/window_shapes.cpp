#include "analysis/window_shapes.h"

#include "core/frame_constants.h"
#include "core/number_text.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

constexpr std::array<double, 2> kHamming{0.54, 0.46};
// The flat-top of ISO 18431-2 (D'Antona and Ferrero's five terms): the weights peak at 1 and
// a sine between two lines loses under 0.01 dB.
constexpr std::array<double, 5> kFlatTop{0.21557895, 0.41663158, 0.277263158, 0.083578947,
                                         0.006947368};

void kaiser(double beta, double* w, std::size_t n) {
    const double half = static_cast<double>(n) / 2;
    const double scale = 1 / besselI0(beta);
    for (std::size_t i = 0; i < n; ++i) {
        const double r = (static_cast<double>(i) - half) / half;
        w[i] = besselI0(beta * std::sqrt(1 - r * r)) * scale;
    }
}

} // namespace

double besselI0(double x) {
    // Σ ((x/2)^k / k!)²: every term is positive, so the sum carries no cancellation; it stops
    // once a term no longer changes it.
    const double q = x * x / 4;
    double term = 1, sum = 1;
    for (int k = 1; k < 500; ++k) {
        term *= q / (static_cast<double>(k) * k);
        const double next = sum + term;
        if (next == sum) break;
        sum = next;
    }
    return sum;
}

void fillWindow(WindowShape shape, double beta, double* w, std::size_t n) {
    switch (shape) {
    case WindowShape::Hamming:
        fillCosineWindow(kHamming.data(), kHamming.size(), w, n);
        return;
    case WindowShape::BlackmanHarris:
        fillCosineWindow(kBlackmanHarris.data(), kBlackmanHarris.size(), w, n);
        return;
    case WindowShape::FlatTop:
        fillCosineWindow(kFlatTop.data(), kFlatTop.size(), w, n);
        return;
    case WindowShape::Kaiser:
        kaiser(beta, w, n);
        return;
    }
}

void fillCosineWindow(const double* a, std::size_t terms, double* w, std::size_t n) {
    // Centred on point n/2; the angle k·i is reduced modulo n before it meets π, so long
    // frames lose no precision.
    const double step = 2 * std::numbers::pi / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = a[0];
        for (std::size_t k = 1; k < terms; ++k) {
            const double term = a[k] * std::cos(step * static_cast<double>((k * i) % n));
            sum += k % 2 == 1 ? -term : term;
        }
        w[i] = sum;
    }
}

void fillHanning(double* w, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        w[i] = (1 - std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n))) / 2;
}

std::vector<double> windowValues(WindowShape shape, double beta, std::size_t n) {
    std::vector<double> w(n);
    fillWindow(shape, beta, w.data(), n);
    return w;
}

std::string windowName(WindowShape shape, double beta) {
    switch (shape) {
    case WindowShape::Hamming:
        return "Hamming";
    case WindowShape::BlackmanHarris:
        return "Blackman-Harris";
    case WindowShape::FlatTop:
        return "Flat-top";
    case WindowShape::Kaiser:
        return "Kaiser " + gtext(beta);
    }
    return {};
}

double coherentGain(const double* w, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += w[i];
    return n == 0 ? 0 : sum / static_cast<double>(n);
}

void correctAmplitude(const double* w, std::size_t n, double* re, double* im, std::size_t lines) {
    const double gain = coherentGain(w, n);
    // Every window has a positive mean (FORC keeps at least two points); a zero one leaves
    // the lines as they are rather than making them infinite.
    if (!(gain > 0)) return;
    const double scale = 1 / gain;
    for (std::size_t k = 0; k < lines; ++k) {
        re[k] *= scale;
        im[k] *= scale;
    }
}

double enbw(const double* w, std::size_t n) {
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += w[i];
        squares += w[i] * w[i];
    }
    return sum == 0 ? 0 : static_cast<double>(n) * squares / (sum * sum);
}

} // namespace tavo
