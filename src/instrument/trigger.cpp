// The trigger searches: step the input forward until the trigger channel crosses the level in
// the chosen direction at point trigpos of the next frame.
#include "instrument/analyzer.h"

#include <cstdint>

namespace tavo {

namespace {

// The slope test on the two samples that straddle the trigger point.
bool crosses(double prev, double cur, double level, int slope) {
    if (slope > 0) return prev < level && cur >= level;
    return prev > level && cur <= level;
}

// Brings any index back into 0 … last, the way the file wraps round.
std::int64_t wrapped(std::int64_t index, std::int64_t last) {
    const std::int64_t length = last + 1;
    index %= length;
    return index < 0 ? index + length : index;
}

} // namespace

bool Analyzer::trigseekgen() {
    const int ch = trigch == 1 ? 1 : 0;
    const auto u = static_cast<std::size_t>(ch);
    const double level = vrange[u] * triglevel;
    const WaveFunction f = genfunction(ch);
    // The same expressions the sampling cycle uses for samples trigpos - 1 and trigpos, so
    // the frame built next really holds the crossing there (undivided by unitval: the level
    // is in volts).
    double prev = 0;
    double cur = 0;
    for (int c = 0; c <= npoint; ++c) {
        gentime[0] += dt;
        gentime[1] += dt;
        if (genpower[u] == "ON") {
            prev = genamp[u] * f(genomega[u] * (gentime[u] - dt * (lastpt - trigpos + 1)));
            cur = genamp[u] * f(genomega[u] * (gentime[u] - dt * (lastpt - trigpos)));
        }
        if (crosses(prev, cur, level, trigslope)) return true;
    }
    return false;
}

bool Analyzer::trigseekfile() {
    const int ch = trigch == 1 ? 1 : 0;
    const std::int64_t last = filelast;
    // Without a whole file to step through there is nothing to find.
    if (last < 0 || !fileusable()) return false;
    const double level = vrange[static_cast<std::size_t>(ch)] * triglevel;
    // Every index is formed in 64 bits and wrapped by the file length, so an address left
    // outside the file by an earlier file still lands inside this one.
    std::int64_t addr = wrapped(fileaddr, last);
    // The search looks at the samples trigpos - 1 and trigpos of the frames starting at
    // addr + 1 … addr + N + 1: N + 2 consecutive samples, read in one piece.
    const auto count = static_cast<std::size_t>(npoint) + 2;
    for (auto& v : filescan_)
        if (v.size() < count) v.resize(count);
    if (!fileframe(addr + trigpos, static_cast<std::int64_t>(count), filescan_[0].data(),
                   filescan_[1].data())) {
        filefault();
        return false;
    }
    const double* samples = filescan_[static_cast<std::size_t>(ch)].data();
    for (int c = 0; c <= npoint; ++c) {
        addr = wrapped(addr + 1, last);
        const double prev = samples[c];
        const double cur = samples[c + 1];
        if (crosses(prev, cur, level, trigslope)) {
            fileaddr = static_cast<std::int32_t>(addr);
            return true;
        }
    }
    fileaddr = static_cast<std::int32_t>(addr);
    return false;
}

} // namespace tavo
