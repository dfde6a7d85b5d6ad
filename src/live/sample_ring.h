#pragma once
// The recent history of a two-channel input, in volts: the capture side appends samples, the
// window side takes copies of any stretch still held. Positions count every sample frame
// written since the last clear, so the reader can tell what is new and what has been
// overwritten. Appending and copying are guarded by one mutex and never allocate.

#include "live/channel_map.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tavo {

class SampleRing {
  public:
    // Holds the newest capacity sample frames of both channels.
    explicit SampleRing(std::size_t capacity = std::size_t{1} << 18);

    std::size_t capacity() const { return capacity_; }
    // Forgets everything; positions start again at 0.
    void clear();

    // Appends frames of interleaved 16-bit device samples with the given channel count,
    // mapped and scaled into ChA and ChB by map.
    void write(const std::int16_t* interleaved, std::size_t frames, int channels,
               const ChannelMap& map);
    // Appends frames given directly in volts, channel by channel.
    void write(const double* a, const double* b, std::size_t frames);

    // Number of sample frames written since the last clear (the position after the newest).
    std::int64_t written() const;
    // Position of the oldest sample frame still held.
    std::int64_t oldest() const;

    // Copies count frames of channel ch (0 ChA, 1 ChB) from position start on into out;
    // false, with nothing copied, unless the whole stretch is still held.
    bool copy(std::int64_t start, std::size_t count, int ch, double* out) const;

  private:
    void append(double a, double b);

    std::size_t capacity_;
    std::vector<double> a_, b_;
    std::int64_t written_ = 0;
    mutable std::mutex mutex_;
};

} // namespace tavo
