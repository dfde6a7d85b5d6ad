#pragma once
// A data file opened for binary reading, closed when the object goes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/file_error.h"

namespace tavo {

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
