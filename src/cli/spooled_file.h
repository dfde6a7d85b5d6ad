#pragma once
// An input that can be read only once (a pipe, the standard input) copied whole into a
// temporary file without a name, for a reader that needs to seek. The copy lives as long as
// the object, and nothing is left behind however the program ends. The copy stops at a limit,
// so that an input without end (a device, a recorder that runs on) cannot fill the disk.

#include "cli/input_bytes.h"

#include <cstdint>
#include <string>

namespace tavo::cli {

// The most a copy may hold: the largest classic WAVE file, whose sizes are 32-bit numbers.
inline constexpr std::uint64_t kSpoolLimitBytes = std::uint64_t{1} << 32;

class SpooledFile {
  public:
    // Copies the rest of in (its head included) into a new file in TMPDIR (else /tmp), at
    // most limit bytes: an input with more is refused (tooLong()).
    explicit SpooledFile(InputBytes& in, std::uint64_t limit = kSpoolLimitBytes);
    ~SpooledFile();
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;

    // 0, or the code shown after "Error ".
    int error() const { return error_; }
    // True when the input held more than the limit; the copy is then given up.
    bool tooLong() const { return tooLong_; }
    // Bytes copied so far (at most the limit).
    std::uint64_t bytes() const { return bytes_; }
    // A name under which the copy opens as a plain file.
    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    int error_ = 0;
    bool tooLong_ = false;
    std::uint64_t bytes_ = 0;
    std::string path_;
};

} // namespace tavo::cli
