#pragma once
// The bytes of a data file as the WAVE parser reads them: at any offset, from an open file.

#include "files/input_file.h"
#include "files/wave_format.h"

namespace tavo {

class FileBytes : public ByteSource {
  public:
    // Opens path (error() tells whether it is open).
    explicit FileBytes(const std::string& path) : file_(path) {}
    bool isOpen() const { return file_.isOpen(); }
    // The file itself, for reading on from where the last read stopped.
    InputFile& file() { return file_; }
    std::uint64_t size() const override { return file_.size(); }
    int error() const override { return file_.error(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (!file_.isOpen() || !file_.seek(offset)) return 0;
        return file_.read(out.data(), out.size());
    }

  private:
    InputFile file_;
};

} // namespace tavo
