/*
 * Stores two channels in two columns indexed by the absolute write position modulo the capacity,
 * so position p sits in slot p % capacity until capacity newer frames overwrite it. Writers go
 * through append while holding the lock. Readers check the requested stretch against the window
 * still held before copying.
 */
#include "live/sample_ring.h"

#include <algorithm>

namespace tavo {

namespace {

constexpr double kFullScale16 = 32768.0;

double channelValue(const std::int16_t* frame, int channels, int ch, double volts) {
    // A mapped channel that the device does not deliver reads as zero volts.
    if (ch < 0 || ch >= channels) return 0;
    // A device sample of 16384 becomes half of volts.
    return frame[ch] / kFullScale16 * volts;
}

} // namespace

SampleRing::SampleRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), a_(capacity_), b_(capacity_) {}

void SampleRing::clear() {
    const std::lock_guard lock(mutex_);
    written_ = 0;
}

void SampleRing::append(double a, double b) {
    // Callers hold the mutex.
    const auto at = static_cast<std::size_t>(written_) % capacity_;
    a_[at] = a;
    b_[at] = b;
    ++written_;
}

void SampleRing::write(const std::int16_t* interleaved, std::size_t frames, int channels,
                       const ChannelMap& map) {
    if (channels < 1) return;
    const std::lock_guard lock(mutex_);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::int16_t* frame = interleaved + f * static_cast<std::size_t>(channels);
        append(channelValue(frame, channels, map.a, map.voltsA),
               channelValue(frame, channels, map.b, map.voltsB));
    }
}

void SampleRing::write(const double* a, const double* b, std::size_t frames) {
    const std::lock_guard lock(mutex_);
    for (std::size_t f = 0; f < frames; ++f) append(a[f], b[f]);
}

std::int64_t SampleRing::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

std::int64_t SampleRing::oldest() const {
    const std::lock_guard lock(mutex_);
    return std::max<std::int64_t>(0, written_ - static_cast<std::int64_t>(capacity_));
}

bool SampleRing::copy(std::int64_t start, std::size_t count, int ch, double* out) const {
    const std::lock_guard lock(mutex_);
    const std::int64_t first =
        std::max<std::int64_t>(0, written_ - static_cast<std::int64_t>(capacity_));
    // With capacity 8 and 20 frames written, positions 12 to 19 are held. A copy from 10 fails; a
    // copy of 8 from 12 reads slots 4 to 7 and then 0 to 3.
    if (start < first || start + static_cast<std::int64_t>(count) > written_) return false;
    // Any ch other than 1 reads ChA.
    const std::vector<double>& column = ch == 1 ? b_ : a_;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = column[static_cast<std::size_t>(start + static_cast<std::int64_t>(i)) % capacity_];
    return true;
}

} // namespace tavo
