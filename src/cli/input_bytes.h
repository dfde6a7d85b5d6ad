#pragma once
// One input of the batch program read once from start to end: a plain file, or a source that
// can be read only once (the standard input "-", a pipe such as <(sox ...), a device). Its
// first bytes can be looked at before the reading proper starts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavo::cli {

class InputBytes {
  public:
    // Opens name for reading; "-" is the standard input. error() is 0 when it is open.
    explicit InputBytes(const std::string& name);
    ~InputBytes();
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    // 0, or the code shown after "Error " (the file error numbers).
    int error() const { return error_; }
    // True for a plain file, which can be opened again by its name.
    bool plainFile() const { return plain_; }
    // The size of a plain file; 0 for other sources.
    std::uint64_t size() const { return size_; }
    // Reads and keeps up to `bytes` leading bytes, which read() then hands out first.
    std::span<const std::uint8_t> head(std::size_t bytes);
    // Reads up to n bytes; fewer at the end, 0 at the end or (error() set) on a failure.
    std::size_t read(void* out, std::size_t n);
    // Bytes handed out by read so far.
    std::uint64_t consumed() const { return consumed_; }

  private:
    std::size_t readSource(std::uint8_t* out, std::size_t n);

    int fd_ = -1;
    bool ownFd_ = false;
    bool plain_ = false;
    std::uint64_t size_ = 0;
    int error_ = 0;
    std::vector<std::uint8_t> head_;
    std::size_t headGiven_ = 0;
    std::uint64_t consumed_ = 0;
};

} // namespace tavo::cli
