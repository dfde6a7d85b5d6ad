#pragma once
// An output too long to hold, written piece by piece to the name the user gave, with the
// rules of the batch program's other outputs: "-" (and /dev/stdout) is the standard output;
// a device, pipe or socket, and any name under /dev or /proc, is written straight through; a
// plain file, or a new name, gets the output in a temporary file beside it that replaces it
// only when complete (SIGINT, SIGTERM or SIGHUP meanwhile remove the temporary file). Where a
// new file cannot stand in for the target (a file with more than one name or with extended
// attributes, an owner or mode a new file cannot take over, a link to nothing) the complete
// temporary file is copied into the target instead.

#include "cli/temp_file_cleanup.h"

#include <string>

namespace tavo::cli {

class StreamedOutput {
  public:
    // Opens nothing yet: the target is looked at and the file made by the first write.
    explicit StreamedOutput(std::string name);
    // Without finish() the target stays as it was, and the temporary file goes.
    ~StreamedOutput();
    StreamedOutput(const StreamedOutput&) = delete;
    StreamedOutput& operator=(const StreamedOutput&) = delete;

    // Appends bytes; false once the output has failed (error()).
    bool write(const std::string& bytes);
    // Puts the last piece out and the complete output in place; 0 or the file error code.
    int finish();
    // 0, or the file error code of the failure.
    int error() const { return error_; }

  private:
    enum class Kind { Standard, Through, Replace, Copy };
    int open();
    int flush();
    int complete();
    void removeTemp();

    std::string name_, target_, temp_;
    Kind kind_ = Kind::Standard;
    int fd_ = -1;
    bool opened_ = false;
    int error_ = 0;
    std::string pending_;
    TempFileCleanup cleanup_;
};

} // namespace tavo::cli
