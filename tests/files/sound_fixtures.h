/*
 * Builds the sound files that reader tests use, all from one set of reference samples. reference
 * makes integer samples on the 16-bit grid and scaled shifts them up to the width a coding needs.
 * pcm24, pcm32, float32 and float64 turn those samples into data bytes, which spec and writeWave
 * wrap into a WAVE file through makeWave. FLAC and AIFF go through writeSound and libsndfile
 * instead. Each kFormats entry pairs a coding with its file name, its label text and its bytes per
 * sample, plus a write function that takes a path, the samples and a channel count.
 */
#pragma once
// Sound files for the tests: WAVE sample data in the wider codings built byte by byte (for
// makeWave), and other containers (FLAC, AIFF) written with libsndfile's own writer.

#include "file_fixtures.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <sndfile.h>
#include <stdexcept>

namespace tavo::test {

// Keeps the low three bytes of each two's-complement value, least significant first, and drops the
// top byte, so values must already fit 24 bits. For example, -32768 shifted left by 8 is
// 0xFF800000, which is written as 00 80 FF.
inline std::vector<std::uint8_t> pcm24(const std::vector<int>& samples) {
    Bytes b;
    for (const int s : samples) {
        const auto u = static_cast<std::uint32_t>(s);
        for (int i = 0; i < 3; ++i) b.b.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
    return b.b;
}

inline std::vector<std::uint8_t> pcm32(const std::vector<std::int32_t>& samples) {
    Bytes b;
    for (const std::int32_t s : samples) b.u32(static_cast<std::uint32_t>(s));
    return b.b;
}

// memcpy copies the float's bit pattern unchanged rather than converting its value.
inline std::vector<std::uint8_t> float32(const std::vector<float>& samples) {
    Bytes b;
    for (const float s : samples) {
        std::uint32_t u = 0;
        std::memcpy(&u, &s, 4);
        b.u32(u);
    }
    return b.b;
}

// The 64-bit pattern goes out as two u32 calls, the low half first.
inline std::vector<std::uint8_t> float64(const std::vector<double>& samples) {
    Bytes b;
    for (const double s : samples) {
        std::uint64_t u = 0;
        std::memcpy(&u, &s, 8);
        b.u32(static_cast<std::uint32_t>(u & 0xFFFFFFFFu)).u32(static_cast<std::uint32_t>(u >> 32));
    }
    return b.b;
}

// Writes interleaved integer samples (full scale ±2^31, as libsndfile's int calls take them)
// into path in format (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, …).
inline std::string writeSound(const std::string& path, int format, int chans, int rate,
                              const std::vector<int>& interleaved) {
    SF_INFO info{};
    info.format = format;
    info.channels = chans;
    info.samplerate = rate;
    // On failure, sf_strerror(nullptr) reports the error from the last failed open, since there is
    // no handle to ask.
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        throw std::runtime_error(std::string("cannot write ") + path + ": " + sf_strerror(nullptr));
    // Frames are whole groups of chans samples, so a trailing partial group is never written; for
    // example, 7 samples in 2 channels give 3 frames.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / chans;
    const sf_count_t put = sf_writef_int(f, interleaved.data(), frames);
    sf_close(f);
    // The count is checked after sf_close, so the file is closed even when the write comes up
    // short.
    if (put != frames) throw std::runtime_error("short write to " + path);
    return path;
}

inline constexpr int kRate = 8000;

// Reference samples on the 16-bit grid: every coding below holds them exactly, so every one
// must read them back as exactly value / 32768 V.
inline std::vector<int> reference(int points, int chans) {
    std::vector<int> s;
    // Values stay within -32768..32767; for example, i = 1 gives 7919 - 32768 = -24849. s[0] and
    // s[1] are then forced to both extremes of the range, which needs points * chans to be at
    // least 2.
    for (int i = 0; i < points * chans; ++i) s.push_back(((i * 7919) % 65536) - 32768);
    s[0] = -32768;
    s[1] = 32767;
    return s;
}

// The shift is done on unsigned so that negative values shift too. For example, -32768 shifted by
// 16 lands at the bottom of libsndfile's ±2^31 int scale, and 32767 lands just under its top.
inline std::vector<int> scaled(const std::vector<int>& s, int shift) {
    std::vector<int> out;
    for (const int v : s) out.push_back(static_cast<int>(static_cast<unsigned>(v) << shift));
    return out;
}

struct FormatCase {
    const char* name;
    const char* file;
    const char* format; // the coding line of the labels
    // 0 is used for the compressed FLAC files, whose size does not follow from the sample count.
    int sampleBytes;    // bytes per sample; 0: the label shows the file's size
    // Writes the reference samples (chans interleaved) into path.
    std::function<void(const std::string& path, const std::vector<int>& s, int chans)> write;
};

inline void writeWave(const std::string& path, WaveSpec w) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> bytes = makeWave(w);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Only these fields are set, at kRate; every other WaveSpec field keeps its default. The WAVE
// format tag is 1 for PCM and 3 for float.
inline WaveSpec spec(int chans, unsigned format, unsigned bits, std::vector<std::uint8_t> data) {
    WaveSpec w;
    w.chans = static_cast<unsigned>(chans);
    w.format = format;
    w.bits = bits;
    w.rate = kRate;
    w.data = std::move(data);
    return w;
}

// Dividing by 32768 maps -32768 to exactly -1.0. Every 16-bit value divided by a power of two is
// exact in a float, so the comparison can require equality.
inline std::vector<float> asFloats(const std::vector<int>& s) {
    std::vector<float> f;
    for (const int v : s) f.push_back(static_cast<float>(v) / 32768.0f);
    return f;
}

inline std::vector<double> asDoubles(const std::vector<int>& s) {
    std::vector<double> f;
    for (const int v : s) f.push_back(v / 32768.0);
    return f;
}

// The codings beyond 8/16-bit PCM WAVE, each written from the same reference samples.
inline const FormatCase kFormats[] = {
    {"24-bit PCM", "r24.wav", "24bit", 3,
     [](const std::string& p, const std::vector<int>& s, int c) {
         // The shift by 8 places each 16-bit value in the top of 24 bits, so the reader must scale
         // it back to value / 32768.
         writeWave(p, spec(c, 1, 24, pcm24(scaled(s, 8))));
     }},
    {"32-bit PCM", "r32.wav", "32bit", 4,
     [](const std::string& p, const std::vector<int>& s, int c) {
         // The shift by 16 fills the top of the 32-bit word in the same way.
         const std::vector<int> wide = scaled(s, 16);
         writeWave(p, spec(c, 1, 32, pcm32(std::vector<std::int32_t>(wide.begin(), wide.end()))));
     }},
    {"32-bit float", "f32.wav", "32bit float", 4,
     [](const std::string& p, const std::vector<int>& s, int c) {
         writeWave(p, spec(c, 3, 32, float32(asFloats(s))));
     }},
    {"64-bit float", "f64.wav", "64bit float", 8,
     [](const std::string& p, const std::vector<int>& s, int c) {
         writeWave(p, spec(c, 3, 64, float64(asDoubles(s))));
     }},
    {"extensible 24-bit PCM", "x24.wav", "24bit", 3,
     [](const std::string& p, const std::vector<int>& s, int c) {
         WaveSpec w = spec(c, 1, 24, pcm24(scaled(s, 8)));
         w.extensible = true;
         writeWave(p, w);
     }},
    {"extensible 32-bit float", "xf32.wav", "32bit float", 4,
     [](const std::string& p, const std::vector<int>& s, int c) {
         // The main header says PCM (1), so only subFormat 3 tells the float coding.
         WaveSpec w = spec(c, 1, 32, float32(asFloats(s)));
         w.extensible = true;
         w.subFormat = 3;
         writeWave(p, w);
     }},
    {"FLAC 16-bit", "r16.flac", "FLAC 16bit", 0,
     [](const std::string& p, const std::vector<int>& s, int c) {
         // Both FLAC widths get the same shift by 16, because writeSound's int samples are full
         // scale at ±2^31 whatever width is stored.
         writeSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, c, kRate, scaled(s, 16));
     }},
    {"FLAC 24-bit", "r24.flac", "FLAC 24bit", 0,
     [](const std::string& p, const std::vector<int>& s, int c) {
         writeSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, c, kRate, scaled(s, 16));
     }},
    {"AIFF 16-bit", "r16.aiff", "AIFF 16bit", 2,
     [](const std::string& p, const std::vector<int>& s, int c) {
         // AIFF has a fixed 2 bytes per sample, so its label can show the per-sample size, unlike
         // FLAC.
         writeSound(p, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, c, kRate, scaled(s, 16));
     }},
};

} // namespace tavo::test
