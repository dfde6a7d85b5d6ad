#pragma once
// ChB's delay relative to ChA from the peak of their cross-correlation, found through the FFT
// over two blocks of samples taken at the same moments, and refined between samples on the
// correlation's band-limited interpolation (the trigonometric sum of its spectrum), where the
// peak's slope is zero.
//
// A peak counts only when it stands clear of what two unrelated signals of the same spectra
// would give by chance: the correlation of independent blocks spreads with a standard
// deviation that their spectra tell, and a true peak lies many of those above it.

#include "analysis/fft_plan.h"

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

namespace tavo {

// The speed of sound that turns a delay into a distance.
constexpr double kSoundMetresPerSecond = 343;

struct DelayFound {
    double samples = 0; // positive when ChB lags ChA
    double ms = 0;
    double metres = 0;     // at kSoundMetresPerSecond
    bool inverted = false; // the peak is negative: ChB is ChA turned upside down
    double strength = 0;   // the peak in standard deviations of the correlation by chance
    // The largest other peak's height over this one's: beyond where the correlation first falls
    // below half the peak on either side. Near 1 the delay is ambiguous (a periodic signal).
    double runnerUp = 0;
};

class DelayFinder {
  public:
    // Blocks of n samples (2 or more) at rate samples a second; lags up to maxLag samples
    // either way (0: any lag the blocks allow, n − 1).
    DelayFinder(std::size_t n, double rate, std::size_t maxLag = 0);

    // Samples per channel that find() reads.
    std::size_t blockLength() const { return n_; }

    // ChB's delay after ChA, or nothing when the blocks do not correlate clearly (silence,
    // unrelated signals, a correlation without one clear peak). a and b hold n samples each.
    std::optional<DelayFound> find(const double* a, const double* b);

    // A peak must stand this many standard deviations of the chance correlation clear.
    static constexpr double kClearPeak = 7;

  private:
    double refine(double start, double sign) const;

    std::size_t n_;
    double rate_;
    std::size_t maxLag_;
    FftPlan plan_;
    std::vector<std::complex<double>> cross_; // conj(A)·B over lines 0 … M/2
};

} // namespace tavo
