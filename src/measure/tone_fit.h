#pragma once
// The least-squares fit of a sine of unknown frequency, with an offset and optionally some of
// its harmonics, to a record of samples: IEEE 1241's four-parameter sine fit (Gauss-Newton
// steps on amplitude, phase, offset and frequency), with each harmonic adding its two
// amplitudes at a multiple of the same frequency. Time runs from the record's centre, so the
// frequency's steps do not swing the phases.

#include <optional>
#include <vector>

namespace tavo {

struct ToneFit {
    double omega = 0;  // the fundamental's frequency, radians per sample
    double offset = 0; // the record's offset (its DC)
    struct Term {
        int order = 1;               // 1 the fundamental, h its h-th harmonic
        double cosine = 0, sine = 0; // x(i) ∋ cosine·cos(h·ω·t) + sine·sin(h·ω·t), t = i − (n−1)/2
        double meanSquare() const { return (cosine * cosine + sine * sine) / 2; }
    };
    std::vector<Term> terms; // the fundamental first
};

// The fit of orders (1 first, then harmonic orders, each once) at the frequency omega
// (radians per sample), refined by up to `steps` Gauss-Newton steps (0: omega kept). Empty
// when the equations are singular or the frequency leaves 0 … π. With weights (n values),
// each sample's square error counts by its weight: a low-sidelobe window's weights keep
// components that are not fitted (harmonics, other tones) from pulling the fit.
std::optional<ToneFit> fitTone(const double* x, int n, double omega, const std::vector<int>& orders,
                               int steps, const double* weights = nullptr);

// Where a component at f Hz shows in a record sampled at fs: folded into 0 … fs/2.
double foldedFrequency(double f, double fs);

// The mean square of the component at theta (radians per sample) in the n samples x, from
// their transform weighted by w (summing to wsum) at that very frequency: no scalloping, and of
// any other component only what the window's sidelobes let through.
double windowedPower(const double* x, const double* w, double wsum, int n, double theta);

// out(i) = x(i) minus the fit's offset and the terms for which keep(order) is false; out may be x.
template <class Keep>
void subtractFit(const ToneFit& f, const double* x, int n, double* out, Keep keep);

} // namespace tavo

#include <cmath>
#include <complex>

namespace tavo {

template <class Keep>
void subtractFit(const ToneFit& f, const double* x, int n, double* out, Keep keep) {
    const double centre = (n - 1) / 2.0;
    for (int i = 0; i < n; ++i) out[i] = x[i] - f.offset;
    for (const ToneFit::Term& term : f.terms) {
        if (keep(term.order)) continue;
        const double w = term.order * f.omega;
        const std::complex<double> step = std::polar(1.0, w);
        std::complex<double> z;
        for (int i = 0; i < n; ++i) {
            // A fresh start every so often keeps the rotation's rounding from drifting.
            if (i % 256 == 0) z = std::polar(1.0, w * (i - centre));
            out[i] -= term.cosine * z.real() + term.sine * z.imag();
            z *= step;
        }
    }
}

} // namespace tavo
