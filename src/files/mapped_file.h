#pragma once
// A file mapped read-only into memory, for recordings far larger than what the program may
// hold. Pages that were read are handed back to the system now and then, so the resident
// memory stays bounded however much of the file is read.

#include "files/file_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo {

class MappedFile {
  public:
    // Maps the whole of path; error() is 0 when it is mapped, otherwise the failure code.
    explicit MappedFile(const std::string& path);
    // Maps the whole of the open descriptor fd (taking it over), size bytes long.
    MappedFile(Descriptor fd, std::uint64_t size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    int error() const { return error_; }
    // Size of the file when it was mapped.
    std::uint64_t size() const { return size_; }
    // The n bytes from offset, or null (error() set) when the file no longer holds them: a
    // file cut short after it was mapped must not be touched beyond its end. Pages of earlier
    // pieces may be released at this call.
    const std::uint8_t* piece(std::uint64_t offset, std::uint64_t n);

  private:
    void map();

    Descriptor fd_;
    std::uint64_t size_ = 0;
    void* base_ = nullptr;
    std::uint64_t sinceRelease_ = 0; // bytes handed out since pages were last released
    int error_ = 0;
};

} // namespace tavo
