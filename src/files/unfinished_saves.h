#pragma once
// Rewrites in place that a program did not live to finish. Before a file is rewritten in
// place its old content is copied to a named file, and a record in a folder of the user's
// (the journal) names the target and that copy. The record is locked while its rewrite runs
// and goes once the new content is on the disk, so a record found unlocked at the next start
// tells of a rewrite cut short (the program was killed, the machine went down): the old
// content is then put back, or, where the target is no longer the file rewritten, the user is
// told where the copy is.

#include "files/file_descriptor.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace tavo {

// The journal: $XDG_STATE_HOME/tavo/unfinished-saves, else
// $HOME/.local/state/tavo/unfinished-saves; empty when neither variable is set.
std::string unfinishedSavesFolder();

// The record of one rewrite, locked from its making until it is removed or this program ends.
class UnfinishedSave {
  public:
    UnfinishedSave() = default;
    UnfinishedSave(const UnfinishedSave&) = delete;
    UnfinishedSave& operator=(const UnfinishedSave&) = delete;
    // Removes the record, if one is held.
    ~UnfinishedSave() { remove(); }

    // Makes the record in journal (the folder is made if missing) of target, the file with
    // device dev and inode ino, whose old content of size bytes is being copied to kept. 0 or
    // the system error.
    int make(const std::string& journal, const std::string& target, const std::string& kept,
             dev_t dev, ino_t ino, off_t size);
    // Removes the record: the rewrite is finished or undone.
    void remove();
    // Lets the record stay for the next start to recover from.
    void leave();

  private:
    std::string path_;
    Descriptor lock_;
};

// What the recovery did for one record found unlocked.
struct RecoveredSave {
    enum class Outcome {
        Restored,  // the target holds its old content again; the copy is removed
        KeptAside, // the target is no longer the file that was rewritten; the copy stays
        Failed     // putting the old content back failed (error); the copy stays
    };
    Outcome outcome = Outcome::Restored;
    std::string target;
    std::string kept;
    int error = 0;
};

// Goes through the records in journal that no running program holds: a rewrite whose copy
// exists is undone (or its copy's place told); a record without its copy is from a rewrite
// that finished or never began and is just removed. Records held by a running program are left
// alone. One entry per rewrite the user should hear of.
std::vector<RecoveredSave> recoverUnfinishedSaves(const std::string& journal);

// The message telling the user what the recovery did.
std::string recoveredSaveText(const RecoveredSave& recovered);

} // namespace tavo
