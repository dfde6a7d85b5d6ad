#include "files/sound_seeking.h"

#include <sndfile.h>

#include <array>
#include <cstring>

namespace tavo {

namespace {

// Containers whose uncompressed samples lie one point after the other, each at a known place.
bool plainContainer(int major) {
    switch (major) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_AU:
    case SF_FORMAT_CAF:
    case SF_FORMAT_NIST:
    case SF_FORMAT_IRCAM:
        return true;
    default:
        return false;
    }
}

// Codings of one sample in a fixed number of bytes.
bool plainCoding(int minor) {
    switch (minor) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return true;
    default:
        return false;
    }
}

constexpr int kSeekTableBlock = 3;
// A seek point whose sample number is all ones holds no place.
constexpr std::uint64_t kPlaceholder = ~std::uint64_t{0};
// Metadata blocks looked at before the search gives up.
constexpr int kMostBlocks = 64;

std::uint64_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

} // namespace

bool flacHasSeekTable(ByteSource& src) {
    std::array<std::uint8_t, 10> head{};
    if (src.readAt(0, head) < head.size()) return false;
    std::uint64_t at = 0;
    // An ID3v2 tag may come first; its size is four 7-bit bytes.
    if (std::memcmp(head.data(), "ID3", 3) == 0) {
        std::uint64_t size = 0;
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (head[static_cast<std::size_t>(i)] & 0x7F);
        at = 10 + size;
        if (src.readAt(at, std::span(head.data(), 4)) < 4) return false;
    }
    if (std::memcmp(head.data(), "fLaC", 4) != 0) return false;
    at += 4;
    for (int block = 0; block < kMostBlocks; ++block) {
        std::array<std::uint8_t, 4> header{};
        if (src.readAt(at, header) < header.size()) return false;
        const int type = header[0] & 0x7F;
        const std::uint64_t length = bigEndian(header.data() + 1, 3);
        at += header.size();
        if (type == kSeekTableBlock) {
            // Points of 18 bytes: sample number, byte offset, samples in the frame.
            for (std::uint64_t p = 0; p + 18 <= length; p += 18) {
                std::array<std::uint8_t, 8> sample{};
                if (src.readAt(at + p, sample) < sample.size()) return false;
                if (bigEndian(sample.data(), 8) != kPlaceholder) return true;
            }
        }
        if (header[0] & 0x80) return false; // the last metadata block
        at += length;
    }
    return false;
}

bool seeksExactly(int format, ByteSource& src) {
    const int major = format & SF_FORMAT_TYPEMASK;
    if (major == SF_FORMAT_FLAC) return flacHasSeekTable(src);
    return plainContainer(major) && plainCoding(format & SF_FORMAT_SUBMASK);
}

} // namespace tavo
