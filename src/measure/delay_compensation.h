#pragma once
// A fractional delay between the two channels of a stream, applied block by block: a positive
// delay holds ChB back relative to ChA, a negative one holds ChA back instead (by whole
// samples, ChB taking the fraction, so ChA's values always stay the recorded ones). It aligns a
// system's output with its input before they are analyzed together: a ChB found to lag by d
// is compensated by a delay of −d.
//
// The delayed channel is interpolated between samples by a Kaiser-windowed sinc, flat to
// within a thousandth of a dB and linear in phase up to 0.45 of the rate. Because that filter
// looks ahead as far as it looks back, both channels leave latency() samples late; the other
// channel is delayed by exactly that many whole samples. The output depends only on the
// samples that came before, never on how the stream was cut into blocks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavo {

class DelayCompensation {
  public:
    // Taps of the interpolating filter; half of them is the latency.
    static constexpr std::size_t kTaps = 64;

    explicit DelayCompensation(double rate);

    // The delay of ChB relative to ChA in milliseconds, from the next sample on; not finite
    // counts as none.
    void setDelayMs(double ms);
    double delayMs() const { return delayMs_; }
    // Samples by which both channels leave later than they came in (beside the delay itself).
    static constexpr std::size_t latency() { return kTaps / 2; }
    // Whole samples by which ChA leaves later than it came in: latency() plus the whole
    // samples it is held back by a negative delay. ChA's output at stream position p is its
    // input at p − lagA().
    std::size_t lagA() const;

    // n samples of each channel in, the same number out (out may be the input).
    void process(const double* a, const double* b, double* outA, double* outB, std::size_t n);
    // Forgets the stream so far (as if silent before).
    void reset();

  private:
    struct Channel {
        double delay = 0;        // samples, latency() included
        std::size_t whole = 0;   // the delay's whole samples
        bool fractional = false; // interpolated; otherwise a plain copy
        std::array<double, kTaps> taps{};
    };
    void setChannelDelay(Channel& c, double samples);
    void ensureHistory(std::size_t samples);
    double output(const std::vector<double>& ring, const Channel& c) const;

    double rate_;
    double delayMs_ = 0;
    std::array<Channel, 2> channel_;
    std::array<std::vector<double>, 2> ring_; // past input, a power of two long
    std::size_t mask_ = 0;
    std::uint64_t position_ = 0; // samples taken in so far
};

} // namespace tavo
