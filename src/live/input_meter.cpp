/*
 * Turns each new stretch of the input's ring into a peak, an RMS and a clip state per channel.
 * Each update reads from where the previous call stopped, bounded to a tenth of a second and to
 * what the ring still holds. For each channel it remembers the input position until which the clip
 * lamp stays lit.
 */
#include "live/input_meter.h"

#include "live/audio_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace tavo {

namespace {

constexpr double kClipLevel = 0.999;
constexpr double kHoldSeconds = 2;

double decibels(double ratio) {
    return ratio > 0 ? 20 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

} // namespace

std::string dbfsText(double dbfs) {
    if (!std::isfinite(dbfs)) return "-inf"; // silence
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", dbfs);
    // A level just under full scale rounds to a zero that keeps its sign.
    if (std::string_view(text) == "-0.0") return "0.0";
    return text;
}

double InputMeter::Channel::peakDbfs() const {
    return decibels(peak);
}

double InputMeter::Channel::rmsDbfs() const {
    // Scaled by √2 so that a full-scale sine, of RMS 0.707, reads 0 dBFS.
    return decibels(rms * std::sqrt(2.0));
}

void InputMeter::reset() {
    next_ = -1;
    clipUntil_ = {-1, -1};
    channels_ = {};
}

void InputMeter::update(const AudioInput& input) {
    const SampleRing& ring = input.ring();
    const std::int64_t newest = ring.written();
    const auto tenth = static_cast<std::int64_t>(input.rate() / 10);
    // Samples the ring no longer holds, or more than a tenth of a second of them, are passed.
    const std::int64_t oldest =
        std::max({next_, newest - tenth, newest - static_cast<std::int64_t>(ring.capacity())});
    // At 48 kHz, a first call with 100000 frames written reads positions 95200 to 99999. A ring
    // position behind next_, as after a clear, gives a count of zero.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(0, newest - oldest));
    next_ = newest;
    if (count == 0) {
        // With nothing new, the lamp still goes out once the input's position passes the hold
        // position.
        for (std::size_t ch = 0; ch < 2; ++ch) channels_[ch].clipped = newest < clipUntil_[ch];
        return;
    }
    block_.resize(count);
    for (int ch = 0; ch < 2; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        Channel& m = channels_[c];
        // If the stretch is no longer held, that channel keeps its previous readings.
        if (!ring.copy(oldest, count, ch, block_.data())) continue;
        const double scale = input.fullScale(ch);
        double peak = 0, squares = 0;
        std::int64_t lastClip = -1;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = std::abs(block_[i]) / scale;
            peak = std::max(peak, x);
            squares += x * x;
            if (x >= kClipLevel) lastClip = oldest + static_cast<std::int64_t>(i);
        }
        m.peak = peak;
        m.rms = std::sqrt(squares / static_cast<double>(count));
        if (lastClip >= 0)
            clipUntil_[c] = lastClip + static_cast<std::int64_t>(kHoldSeconds * input.rate());
        m.clipped = newest < clipUntil_[c];
    }
}

} // namespace tavo
