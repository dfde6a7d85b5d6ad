/*
 * TempDir makes a uniquely named folder under the system temporary directory and deletes it with
 * all its contents when it goes out of scope; its write overloads put files in it and return the
 * full path. textData and ramp build the contents of text data files. Bytes appends little-endian
 * fields, which makeWave uses to put fmt, an optional LIST and data chunks in the order a WaveSpec
 * asks for, with switches to leave chunks out or to misstate the data size; pcm16 packs samples
 * for the data chunk.
 */
#pragma once
// Test helpers for data files: a temporary directory removed afterwards, writing files, and
// WAVE files built byte by byte so that every header field is explicit.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavo::test {

class TempDir {
  public:
    // The name joins a steady-clock count and a random_device draw, so two folders made in the
    // same clock tick still differ; create_directories throws if the folder cannot be made.
    TempDir() {
        std::random_device rd;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("tavo_files_" + std::to_string(stamp) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions go back onto the top folder first, so a test that took them away still
        // gets its folder removed; the error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names of everything in the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = file(name);
        // trunc replaces any existing file. A failed write is not reported, and the path is
        // returned anyway.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return write(name, std::string(bytes.begin(), bytes.end()));
    }

  private:
    std::filesystem::path path_;
};

// A text data file: the frequency, then the values one per line (CR LF ends).
inline std::string textData(double fs, const std::vector<double>& values) {
    // std::to_string prints six decimals: fs 1000 becomes "1000.000000" and 0.5 becomes
    // "0.500000".
    std::string s = std::to_string(fs) + "\r\n";
    for (const double v : values) s += std::to_string(v) + "\r\n";
    return s;
}

inline std::vector<double> ramp(int n, double start = 0, double step = 1) {
    std::vector<double> v(static_cast<std::size_t>(n));
    // ramp(3, 1, 0.5) gives 1, 1.5, 2; a negative n would turn into a huge size_t.
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = start + step * i;
    return v;
}

// Little-endian byte writer for WAVE fixtures.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& tag(const char* t) {
        // Exactly four characters are copied, so t must hold at least four.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
        return *this;
    }
    Bytes& u16(unsigned v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    Bytes& u32(std::uint32_t v) {
        // Lowest byte first: 0x12345678 is written as 78 56 34 12.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& raw(const std::vector<std::uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

struct WaveSpec {
    unsigned format = 1, chans = 1, bits = 16;
    std::uint32_t rate = 44100;
    std::vector<std::uint8_t> data;
    bool listBeforeData = false; // a LIST chunk (odd size, padded) between fmt and data
    bool dataBeforeFmt = false;  // the data chunk first
    bool extensible = false;     // WAVE_FORMAT_EXTENSIBLE with subFormat below
    unsigned subFormat = 1;
    // Any value of 0 or more is written as the data size in place of the real byte count, so a
    // test can claim more or fewer bytes than follow.
    std::int64_t declaredSize = -1; // data size field, -1: the real size
    bool withFmt = true, withData = true;
};

inline std::vector<std::uint8_t> makeWave(const WaveSpec& w) {
    Bytes fmt;
    // Bytes per frame: 2 channels of 16 bits give 4, so the byte rate at 44100 Hz is 176400.
    const unsigned block = w.chans * w.bits / 8;
    // The extensible form is 40 bytes: the 16 basic bytes, a 2-byte extension size and the 22
    // bytes it announces.
    fmt.tag("fmt ").u32(w.extensible ? 40 : 16);
    fmt.u16(w.extensible ? 0xFFFE : w.format).u16(w.chans).u32(w.rate).u32(w.rate * block);
    fmt.u16(block).u16(w.bits);
    if (w.extensible) {
        // After the extension size come the valid bits, a channel mask chosen by the channel
        // count, and the first two bytes of the sub-format; the 14 fixed bytes that follow
        // complete it.
        fmt.u16(22).u16(w.bits).u32(w.chans == 2 ? 3 : 4).u16(w.subFormat);
        fmt.raw(
            {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    Bytes data;
    data.tag("data").u32(w.declaredSize >= 0 ? static_cast<std::uint32_t>(w.declaredSize)
                                             : static_cast<std::uint32_t>(w.data.size()));
    data.raw(w.data);
    Bytes list;
    // The chunk declares 5 bytes but 6 are written, the last as padding, so the data chunk after
    // it starts on an even offset.
    if (w.listBeforeData) list.tag("LIST").u32(5).raw({'I', 'N', 'F', 'O', 'x', 0});
    Bytes body;
    body.tag("WAVE");
    if (w.dataBeforeFmt && w.withData) body.raw(data.b);
    if (w.withFmt) body.raw(fmt.b);
    body.raw(list.b);
    if (!w.dataBeforeFmt && w.withData) body.raw(data.b);
    Bytes all;
    // The RIFF size counts everything after itself: "WAVE" and every chunk, but not the 8 bytes of
    // "RIFF" and the size field.
    all.tag("RIFF").u32(static_cast<std::uint32_t>(body.b.size())).raw(body.b);
    return all.b;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<int>& samples) {
    Bytes b;
    // Going through uint16_t keeps the two's complement pattern of negative samples: -1 is written
    // as FF FF.
    for (const int s : samples) b.u16(static_cast<unsigned>(static_cast<std::uint16_t>(s)));
    return b.b;
}

} // namespace tavo::test
