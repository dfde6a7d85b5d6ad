#include "files/wave_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tavo {

namespace {

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format GUID after its first two bytes (which hold the format code 1).
constexpr std::array<std::uint8_t, 14> kPcmGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

std::size_t MemoryBytes::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset >= bytes_.size() || out.empty()) return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
}

std::string WaveInfo::formatText() const {
    return std::to_string(bits) + "bit\n" + (chans == 2 ? "stereo" : "mono");
}

namespace {

// Reads the fields of a format chunk whose body starts at body and holds size bytes; false
// when fewer than the 16 bytes of the PCM fields are there. format is the format code, 1 for
// the extensible format with the PCM sub-format.
bool readFormat(ByteSource& src, std::uint64_t body, std::uint64_t size, WaveInfo& info,
                std::uint16_t& format) {
    std::array<std::uint8_t, 40> fmt{};
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, fmt.size()));
    if (want < 16) return false;
    const std::size_t got = src.readAt(body, std::span(fmt).first(want));
    if (got < 16) return false;
    format = u16(fmt.data());
    info.format = format;
    info.chans = u16(fmt.data() + 2);
    info.rate = u32(fmt.data() + 4);
    info.bits = u16(fmt.data() + 14);
    if (format == kFormatExtensible) {
        // cbSize 22 and the sub-format GUID: PCM only.
        const bool pcm = got >= 40 && u16(fmt.data() + 16) >= 22 &&
                         u16(fmt.data() + 24) == kFormatPcm &&
                         std::equal(kPcmGuidTail.begin(), kPcmGuidTail.end(), fmt.begin() + 26);
        format = pcm ? kFormatPcm : kFormatExtensible;
        if (got >= 26 && u16(fmt.data() + 16) >= 22) info.format = u16(fmt.data() + 24);
    }
    return true;
}

void takeData(std::uint64_t body, std::uint32_t chunkSize, std::uint64_t fileSize, WaveInfo& info) {
    info.dataOffset = body;
    info.declaredSize = chunkSize;
    // A cut recording holds fewer bytes than its size field says.
    info.dataBytes = body <= fileSize ? std::min<std::uint64_t>(chunkSize, fileSize - body) : 0;
}

// The strict reading: the chunk list walked from the RIFF header, odd sizes padded.
bool walkChunks(ByteSource& src, std::uint64_t size, WaveInfo& info, std::uint16_t& format) {
    bool haveFormat = false, haveData = false;
    std::uint64_t offset = 12;
    // Each step moves on by at least 8 bytes, so the walk ends with the file.
    while (offset + 8 <= size && !(haveFormat && haveData)) {
        std::array<std::uint8_t, 8> head{};
        if (src.readAt(offset, head) != head.size()) break;
        const std::uint32_t chunkSize = u32(head.data() + 4);
        const std::uint64_t body = offset + 8;
        if (tagIs(head.data(), "fmt ") && !haveFormat) {
            if (!readFormat(src, body, chunkSize, info, format)) break;
            haveFormat = true;
        } else if (tagIs(head.data(), "data") && !haveData) {
            takeData(body, chunkSize, size, info);
            haveData = true;
        }
        offset = body + chunkSize + (chunkSize & 1u);
    }
    return haveFormat && haveData;
}

// Where tag first occurs in the bytes from `from` on, looking at most kTagScan bytes.
constexpr std::uint64_t kTagScan = 32768;
bool findTag(ByteSource& src, std::uint64_t from, const char* tag, std::uint64_t& at) {
    std::vector<std::uint8_t> bytes(kTagScan + 3);
    const std::size_t got = src.readAt(from, bytes);
    for (std::size_t i = 0; i + 4 <= got; ++i) {
        if (tagIs(bytes.data() + i, tag)) {
            at = from + i;
            return true;
        }
    }
    return false;
}

// The lenient reading of a damaged chunk list (a missing pad byte, a size that overshoots):
// the format chunk and then the data chunk found by their tags.
bool findChunks(ByteSource& src, std::uint64_t size, WaveInfo& info, std::uint16_t& format) {
    std::uint64_t fmtAt = 0, dataAt = 0;
    if (!findTag(src, 12, "fmt ", fmtAt)) return false;
    const std::uint64_t fmtBody = fmtAt + 8;
    if (fmtBody > size || !readFormat(src, fmtBody, size - fmtBody, info, format)) return false;
    // The data chunk follows the PCM fields, whatever the format chunk's size field says.
    if (!findTag(src, fmtBody + 16, "data", dataAt)) return false;
    std::array<std::uint8_t, 4> sizeField{};
    if (src.readAt(dataAt + 4, sizeField) != sizeField.size()) return false;
    takeData(dataAt + 8, u32(sizeField.data()), size, info);
    return true;
}

} // namespace

bool WaveInfo::cutShort() const {
    constexpr std::uint32_t kStreamedSize = 0x7FFF0000;
    return declaredSize > dataBytes && declaredSize < kStreamedSize;
}

std::int64_t WaveInfo::declaredPoints() const {
    const int block = blockBytes();
    return block > 0 ? static_cast<std::int64_t>(declaredSize / static_cast<unsigned>(block)) : 0;
}

WaveParse parseWave(ByteSource& src, WaveInfo& info) {
    info = WaveInfo{};
    const std::uint64_t size = src.size();
    std::array<std::uint8_t, 12> riff{};
    if (src.readAt(0, riff) != riff.size())
        return src.error() != 0 ? WaveParse::ReadError : WaveParse::Invalid;
    if (!tagIs(riff.data(), "RIFF") || !tagIs(riff.data() + 8, "WAVE")) return WaveParse::Invalid;

    std::uint16_t format = 0;
    bool found = walkChunks(src, size, info, format);
    if (!found && src.error() == 0) {
        info = WaveInfo{};
        format = 0;
        found = findChunks(src, size, info, format);
    }
    if (src.error() != 0) return WaveParse::ReadError;
    if (!found || format != kFormatPcm) return WaveParse::Invalid;
    if (info.chans < 1 || info.chans > 2 || (info.bits != 8 && info.bits != 16) || info.rate == 0)
        return WaveParse::Invalid;
    info.points =
        static_cast<std::int64_t>(info.dataBytes / static_cast<unsigned>(info.blockBytes()));
    return WaveParse::Ok;
}

void decodeWave(std::span<const std::uint8_t> data, std::int64_t points, const WaveInfo& info,
                double* chA, double* chB) {
    const int block = info.blockBytes();
    if (block <= 0 || points <= 0) return;
    points = std::min<std::int64_t>(
        points, static_cast<std::int64_t>(data.size() / static_cast<unsigned>(block)));
    const std::uint8_t* p = data.data();
    const bool stereo = info.chans == 2;
    for (std::int64_t i = 0; i < points; ++i) {
        double v[2] = {0, 0};
        for (int c = 0; c < info.chans; ++c) {
            if (info.bits == 8) {
                v[c] = (static_cast<int>(*p) - 128) / 128.0;
                p += 1;
            } else {
                v[c] = static_cast<std::int16_t>(u16(p)) / 32768.0;
                p += 2;
            }
        }
        chA[i] = v[0];
        if (stereo) chB[i] = v[1];
    }
}

} // namespace tavo
