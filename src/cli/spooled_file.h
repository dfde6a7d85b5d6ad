#pragma once
// An input that can be read only once (a pipe, the standard input) copied whole into a
// temporary file without a name, for a reader that needs to seek. The copy lives as long as
// the object, and nothing is left behind however the program ends.

#include "cli/input_bytes.h"

#include <string>

namespace tavo::cli {

class SpooledFile {
  public:
    // Copies the rest of in (its head included) into a new file in TMPDIR (else /tmp).
    explicit SpooledFile(InputBytes& in);
    ~SpooledFile();
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;

    // 0, or the code shown after "Error ".
    int error() const { return error_; }
    // A name under which the copy opens as a plain file.
    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

} // namespace tavo::cli
