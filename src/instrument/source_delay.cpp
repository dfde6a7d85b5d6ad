/*
 * Collects a block of ChA and ChB samples from the active source and hands it to DelayFinder with
 * that source's sample rate. The block is the newest samples of the live ring, the recording from
 * fileaddr on, or the current wave frame. Each block has a power-of-two length capped at
 * kDelayBlock. delayMessage turns the result into text, using magnitudes for the numbers and the
 * sign of samples to pick the wording.
 */
#include "instrument/source_delay.h"

#include "core/text_pattern.h"
#include "instrument/analyzer.h"
#include "live/audio_input.h"
#include "live/sample_ring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tavo {

namespace {

// The largest power of two not above n (0 for n < 2).
std::size_t powerBelow(std::int64_t n) {
    std::size_t p = 0;
    // For example, n = 1000 gives 512, anything above 65536 gives 65536, and n = 1 gives 0.
    for (std::size_t q = 2; static_cast<std::int64_t>(q) <= n && q <= kDelayBlock; q *= 2) p = q;
    return p;
}

std::string fixed(double x, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

} // namespace

std::optional<DelayFound> findSourceDelay(Analyzer& a) {
    std::vector<double> x, y;
    double rate = 0;
    if (a.source == "live" && a.liveinput) {
        const SampleRing& ring = a.liveinput->ring();
        // The ring still holds written minus oldest samples, and the block takes the newest n of
        // them.
        const std::size_t n = powerBelow(ring.written() - ring.oldest());
        if (n == 0) return std::nullopt;
        x.resize(n);
        y.resize(n);
        const std::int64_t start = ring.written() - static_cast<std::int64_t>(n);
        if (!ring.copy(start, n, 0, x.data()) || !ring.copy(start, n, 1, y.data()))
            return std::nullopt;
        rate = a.liverate;
    } else if (a.source == "file" && a.fileusable()) {
        // filelast is the last index, so the count is one more, widened first so the addition
        // cannot overflow.
        const std::int64_t points = std::int64_t{a.filelast} + 1;
        const std::size_t n = powerBelow(points);
        if (n == 0) return std::nullopt;
        x.resize(n);
        y.resize(n);
        if (!a.filespan(a.fileaddr, static_cast<std::int64_t>(n), x.data(), y.data()))
            return std::nullopt;
        rate = 1 / a.dt;
    } else {
        // The frame already holds npoint samples per column, so no copy failure is checked here.
        const std::size_t n = powerBelow(a.npoint);
        x.assign(a.wave.column(0), a.wave.column(0) + n);
        y.assign(a.wave.column(1), a.wave.column(1) + n);
        rate = 1 / a.dt;
    }
    // Written as a negation so that a NaN rate is rejected as well.
    if (!(rate > 0) || x.size() < 2) return std::nullopt;
    DelayFinder finder(x.size(), rate);
    return finder.find(x.data(), y.data());
}

std::string delayMessage(const DelayFound& d) {
    // A samples value of -3.5 prints as 3.50 under kLeads.
    const std::string ms = fixed(std::abs(d.ms), 3);
    const std::string samples = fixed(std::abs(d.samples), 2);
    const std::string metres = fixed(std::abs(d.metres), 3);
    std::string text =
        filledPattern(d.samples >= 0 ? delaytext::kLags : delaytext::kLeads, {ms, samples, metres});
    if (d.inverted) text += std::string("\n") + delaytext::kInverted;
    return text + "\n" + delaytext::kOffer;
}

} // namespace tavo
