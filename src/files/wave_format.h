#pragma once
// The RIFF WAVE container: walks the chunk list for the format and data chunks and decodes
// 8- and 16-bit PCM samples. Works on any byte source, a file or bytes in memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tavo {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Total length in bytes.
    virtual std::uint64_t size() const = 0;
    // Copies up to out.size() bytes from offset; fewer at the end of the data.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // Non-zero (a code shown after "Error ") once a read has failed.
    virtual int error() const { return 0; }
};

class MemoryBytes : public ByteSource {
  public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

  private:
    std::span<const std::uint8_t> bytes_;
};

struct WaveInfo {
    int chans = 0;                  // 1 mono, 2 stereo
    int bits = 0;                   // 8 or 16
    std::uint32_t rate = 0;         // samples per second
    std::uint64_t dataOffset = 0;   // first sample byte
    std::uint32_t declaredSize = 0; // the data chunk's size field
    std::uint64_t dataBytes = 0;    // bytes of the data chunk present in the file
    std::int64_t points = 0;        // complete points present
    std::uint16_t format = 0;       // the format code (the sub-format's for the extensible
                                    // format), also when the file is refused; 0: none found
    int blockBytes() const { return chans * bits / 8; }
    // True when the data chunk's size field gives more bytes than the file holds: the file was
    // cut short. Sizes from 0x7FFF0000 on do not count: writers that cannot seek back to the
    // header (recording to a pipe) put such a size (0x7FFFFFFF, 0xFFFFFFFF…) before data of
    // a length not yet known.
    bool cutShort() const;
    // The points the data chunk's size field gives.
    std::int64_t declaredPoints() const;
    // "8bit" or "16bit", a line break, "mono" or "stereo".
    std::string formatText() const;
};

enum class WaveParse { Ok, Invalid, ReadError };

// Reads the RIFF header and walks the chunks (any order, odd sizes padded) for "fmt " and
// "data"; when the walk fails on a damaged list, finds the format chunk and then the data
// chunk by their tags within the first 32 kB after each other. Ok only for PCM (format 1, or the
// extensible format with the PCM sub-format) with 1 or 2 channels, 8 or 16 bits and a non-zero
// rate; ReadError when the source failed.
WaveParse parseWave(ByteSource& src, WaveInfo& info);

// Decodes `points` points of data (at least points × blockBytes bytes) to volts: full scale is
// ±1. Mono goes to chA; stereo to chA and chB, which may then not be null.
void decodeWave(std::span<const std::uint8_t> data, std::int64_t points, const WaveInfo& info,
                double* chA, double* chB);

} // namespace tavo
