// Feeds arbitrary bytes to the WAVE parser and, when it accepts them, decodes the samples the
// reader would load, checking that every value is within full scale.
#include "files/wave_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::MemoryBytes bytes(std::span<const std::uint8_t>(data, size));
    tavo::WaveInfo info;
    if (tavo::parseWave(bytes, info) != tavo::WaveParse::Ok) return 0;
    if (info.chans < 1 || info.chans > 2 || (info.bits != 8 && info.bits != 16) || info.rate == 0)
        __builtin_trap();
    if (info.dataOffset + info.dataBytes > size) __builtin_trap();
    const std::int64_t points = std::min<std::int64_t>(info.points, 32768);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(points) *
                                  static_cast<std::size_t>(info.blockBytes()));
    if (bytes.readAt(info.dataOffset, raw) != raw.size()) __builtin_trap();
    std::vector<double> a(static_cast<std::size_t>(points)), b(static_cast<std::size_t>(points));
    tavo::decodeWave(raw, points, info, a.data(), info.chans == 2 ? b.data() : nullptr);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] < -1 || a[i] >= 1 || b[i] < -1 || b[i] >= 1) __builtin_trap();
    return 0;
}
