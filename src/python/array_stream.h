#pragma once
// Samples held by the caller (a NumPy array's buffer, float32 or float64, any stride) read as a
// recording, without copying them: the batch program's frame cutter takes its frames straight
// from the caller's memory. A value that is not a finite number ends the recording with a
// failure that names the channel and the sample.

#include "cli/sample_stream.h"

#include <cstddef>
#include <string>

namespace tavo::python {

// One channel: count values, stride values apart (negative strides too).
struct ArrayChannel {
    const void* data = nullptr;
    bool single = false; // float32 values; float64 otherwise
    std::size_t count = 0;
    std::ptrdiff_t stride = 1;
    std::string name; // how a failure names the channel ("a", "b")
};

class ArrayStream : public cli::SampleStream {
  public:
    // b.data null: a one-channel recording. Both channels must hold the same count.
    ArrayStream(ArrayChannel a, ArrayChannel b, double rate);
    int channels() const override { return b_.data != nullptr ? 2 : 1; }
    double rate() const override { return rate_; }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override { return failure_; }
    double progress() const override;
    std::int64_t totalPoints() const override { return static_cast<std::int64_t>(a_.count); }

  private:
    // Copies count values of channel c from position at into out; false (with the failure
    // said) at a value that is not finite, leaving in ok the values copied before it.
    bool copy(const ArrayChannel& c, std::size_t at, std::size_t count, double* out,
              std::size_t& ok);

    ArrayChannel a_, b_;
    double rate_;
    std::size_t position_ = 0;
    std::string failure_;
};

} // namespace tavo::python
