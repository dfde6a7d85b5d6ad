#pragma once
// What a file held before it is rewritten in place, kept until the new content is safely on
// the disk so that any failure can put it back: in memory for a file of ordinary size, in an
// unnamed file (beside it, else in the temporary folder) for a large one.

#include "files/file_descriptor.h"

#include <string>
#include <sys/types.h>

namespace tavo {

class OldContent {
  public:
    // Files up to this size are kept in memory.
    static constexpr off_t kInMemory = off_t{16} << 20;

    // Keeps the size bytes of the open file fd; folder is where the file stands. 0, or the
    // system error that made keeping impossible (the file is untouched either way).
    int keep(int fd, off_t size, const std::string& folder);
    // Makes the kept bytes the whole content of fd again and syncs it; 0 or the system error.
    int putBack(int fd) const;
    off_t size() const { return size_; }

  private:
    std::string bytes_;
    Descriptor copy_; // a large file's copy
    off_t size_ = 0;
};

} // namespace tavo
