#pragma once
// An input whose ring the test fills itself: the engine side of a sound card without the
// device. Faults and losses are set by the test.

#include "live/audio_input.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace tavo::test {

class RingInput : public AudioInput {
  public:
    explicit RingInput(double rate = 48000, std::size_t capacity = std::size_t{1} << 16)
        : ring_(capacity), rate_(rate) {}
    const SampleRing& ring() const override { return ring_; }
    double rate() const override { return rate_; }
    std::string deviceName() const override { return "Test input"; }
    std::string channelMap() const override { return map_; }
    std::int64_t lost() const override { return lost_; }
    std::string fault() const override { return fault_; }
    void stop() override { ++stops; }

    // Appends count frames of the two signals, given as functions of the sample position.
    void feed(std::size_t count, const std::function<double(std::int64_t)>& a,
              const std::function<double(std::int64_t)>& b) {
        std::vector<double> xa(count), xb(count);
        for (std::size_t i = 0; i < count; ++i) {
            xa[i] = a(position_ + static_cast<std::int64_t>(i));
            xb[i] = b(position_ + static_cast<std::int64_t>(i));
        }
        ring_.write(xa.data(), xb.data(), count);
        position_ += static_cast<std::int64_t>(count);
    }
    // A sine of the given frequency and amplitude at this input's rate.
    std::function<double(std::int64_t)> sine(double freq, double amp = 1) const {
        const double r = rate_;
        return [=](std::int64_t n) { return amp * std::sin(2 * std::numbers::pi * freq * n / r); };
    }

    SampleRing ring_;
    double rate_;
    std::int64_t lost_ = 0;
    std::string fault_;
    std::string map_; // none by default, as for an input without device channels
    int stops = 0;

  private:
    std::int64_t position_ = 0;
};

} // namespace tavo::test
