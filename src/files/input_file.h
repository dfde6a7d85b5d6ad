#pragma once
// A data file opened for binary reading, closed when the object goes, and the numeric codes
// shown after "Error " for each kind of file failure.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavo {

// Codes shown after "Error ", one per kind of failure (the numbers of the classic BASIC
// run-time errors, which users of bench instruments' software know).
namespace fileerror {
inline constexpr int kOverflow = 6;      // a number too large for the data
inline constexpr int kOutOfMemory = 7;   // no memory left for the data
inline constexpr int kBadName = 52;      // empty or unusable file name
inline constexpr int kNotFound = 53;     // no such file
inline constexpr int kDeviceIo = 57;     // the device reported a read error
inline constexpr int kPastEnd = 62;      // the file ended before the data it announced
inline constexpr int kPermission = 70;   // no permission to read
inline constexpr int kAccess = 75;       // not a plain file (a directory, a device)
inline constexpr int kPathNotFound = 76; // a directory of the path does not exist
} // namespace fileerror

class InputFile {
  public:
    // Opens path for reading; error() is 0 when it is open, otherwise the failure code.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    int error() const { return error_; }
    // Size of the file in bytes when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads up to n bytes from the current position; a short count means the end of the
    // file or, when error() turns non-zero, a read failure.
    std::size_t read(void* out, std::size_t n);
    // Moves to offset; false (with error() set) when the device refuses.
    bool seek(std::uint64_t offset);

  private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    int error_ = 0;
};

} // namespace tavo
