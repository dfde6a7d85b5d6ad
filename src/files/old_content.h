#pragma once
// What a file held before it is rewritten in place, kept until the new content is safely on
// the disk so that any failure can put it back. The copy is a named file, beside the target
// where there is room, else in the journal of unfinished saves (or the temporary folder), and
// a record in that journal names it: a program killed while rewriting leaves both, and the
// next start puts the old content back (see files/unfinished_saves.h).

#include "files/file_descriptor.h"
#include "files/unfinished_saves.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace tavo {

// Makes the size bytes of the open file kept the whole content of the open file target and
// syncs it; 0 or the system error.
int putBackContent(int kept, off_t size, int target);

class OldContent {
  public:
    OldContent() = default;
    OldContent(const OldContent&) = delete;
    OldContent& operator=(const OldContent&) = delete;
    // Removes the copy and then its record, unless told to leave them.
    ~OldContent();

    // Copies the content of the open file fd (st its status), which stands at target, to a
    // named file and records it in journal (the record is left out when journal is empty or
    // cannot be written, the copy then standing beside the target). 0, or the system error
    // that made keeping impossible (the file is untouched either way).
    int keep(int fd, const struct stat& st, const std::string& target, const std::string& journal);
    // Makes the kept bytes the whole content of fd again and syncs it; 0 or the system error.
    int putBack(int fd) const;
    // Leaves the copy and its record for the next start, as when putting back failed.
    void leave();
    off_t size() const { return size_; }
    // Where the copy is; empty before keep.
    const std::string& keptPath() const { return kept_; }

  private:
    Descriptor copy_;
    std::string kept_;
    UnfinishedSave record_;
    off_t size_ = 0;
};

} // namespace tavo
