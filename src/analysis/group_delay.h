#pragma once
// The unwrapped phase and the group delay of a transfer function over its lines. The phase
// turns from line to line by the angle of H(k)·conj(H(k − 1)), so it never jumps by a whole
// turn; the group delay is −dφ/dω, taken as the central difference of that phase (one-sided
// at the ends and beside lines without a phase).
//
// A line whose value is zero or not finite has no phase: it is marked invalid, and the phase
// carries on from the last line that had one.

#include <complex>
#include <cstddef>
#include <vector>

namespace tavo {

class GroupDelay {
  public:
    // Reads lines 0 … lines of h, df hertz apart.
    void update(const std::complex<double>* h, std::size_t lines, double df);

    std::size_t lines() const { return phase_.empty() ? 0 : phase_.size() - 1; }
    // Unwrapped phase in degrees; the first line with a phase lies in −180 … 180.
    const std::vector<double>& phaseDegrees() const { return phase_; }
    // Group delay in milliseconds, positive for a delay.
    const std::vector<double>& delayMs() const { return delay_; }
    bool phaseValid(std::size_t k) const { return phaseValid_[k] != 0; }
    bool delayValid(std::size_t k) const { return delayValid_[k] != 0; }

  private:
    std::vector<double> phase_, delay_;
    std::vector<unsigned char> phaseValid_, delayValid_;
};

} // namespace tavo
