/*
 * Keeps an on-disk record of each rewrite in place and, at a later start, undoes the rewrites
 * whose record no running process holds. make creates the record, locks it with flock, writes it
 * and syncs it and its folder; remove deletes it, and leave lets go of it but keeps it on disk.
 * recoverUnfinishedSaves lists the journal, skips every record whose lock cannot be taken at once,
 * parses the rest, and either restores the copy through recover or deletes a leftover ".part"
 * copy, then deletes the record. The flock on the open record file is the state a running save and
 * a recovery share.
 */
#include "files/unfinished_saves.h"

#include "files/old_content.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

// parseRecord rejects any text that does not begin with exactly these bytes.
constexpr const char* kHeader = "TAVO unfinished save 1\n";
constexpr const char* kSuffix = ".save";

// A failed call may leave errno at 0 (a write that returns 0, for one); EIO is returned then, so a
// failure never reads as 0.
int lastError() {
    return errno != 0 ? errno : EIO;
}

// write may put fewer bytes than asked, so the loop goes on from where it stopped; EINTR retries,
// and a write of zero bytes ends it with EIO so it cannot spin.
int writeAll(int fd, const std::string& bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? lastError() : EIO;
        put += static_cast<std::size_t>(n);
    }
    return 0;
}

// The fsync on the directory makes the creation or removal of an entry durable; a folder that
// cannot be opened is passed over without an error.
void syncFolder(const std::string& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// The fields of a record: the header, then the target, the copy, the device, the inode and
// the size, each ended by a NUL byte (the one byte no path holds).
struct Record {
    std::string target;
    std::string kept;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
};

// Example: target "/a", kept "/a.old", dev 2049, ino 12 and size 300 give the header, then "/a",
// "/a.old", "2049", "12" and "300", each followed by a NUL.
std::string recordText(const Record& r) {
    std::string text = kHeader;
    for (const std::string& field :
         {r.target, r.kept, std::to_string(r.dev), std::to_string(r.ino), std::to_string(r.size)}) {
        text += field;
        text += '\0';
    }
    return text;
}

// False for a record cut short or not written by this program.
bool parseRecord(const std::string& text, Record& r) {
    const std::size_t head = std::strlen(kHeader);
    if (text.compare(0, head, kHeader) != 0) return false;
    std::string fields[5];
    std::size_t at = head;
    for (std::string& field : fields) {
        const std::size_t end = text.find('\0', at);
        if (end == std::string::npos) return false;
        field = text.substr(at, end - at);
        at = end + 1;
    }
    // Exactly five NUL-ended fields must follow the header, with nothing after the last, and
    // neither path may be empty.
    if (at != text.size() || fields[0].empty() || fields[1].empty()) return false;
    char* end = nullptr;
    unsigned long long numbers[3];
    for (int i = 0; i < 3; ++i) {
        const std::string& field = fields[2 + i];
        // errno is cleared so that an ERANGE from strtoull can be seen; an empty field or one with
        // a character after its digits is also refused.
        errno = 0;
        numbers[i] = std::strtoull(field.c_str(), &end, 10);
        if (field.empty() || *end != '\0' || errno != 0) return false;
    }
    r.target = fields[0];
    r.kept = fields[1];
    r.dev = static_cast<dev_t>(numbers[0]);
    r.ino = static_cast<ino_t>(numbers[1]);
    r.size = static_cast<off_t>(numbers[2]);
    return true;
}

// Stops once more than 64 KiB are read, which bounds memory for a file that is not a record.
std::string readAll(int fd) {
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<std::size_t>(n));
        if (text.size() > (std::size_t{1} << 16)) break; // not a record of ours
    }
    return text;
}

// Puts the copy back into the target if it is still the file that was rewritten.
RecoveredSave recover(const Record& r) {
    RecoveredSave done;
    done.target = r.target;
    done.kept = r.kept;
    const Descriptor kept(::open(r.kept.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat keptStat {};
    // The copy must open and have exactly the recorded size; otherwise the outcome is Failed, with
    // open's errno or, for a size mismatch, EIO.
    if (kept.get() < 0 || ::fstat(kept.get(), &keptStat) != 0 || keptStat.st_size != r.size) {
        done.outcome = RecoveredSave::Outcome::Failed;
        done.error = kept.get() < 0 ? lastError() : EIO;
        return done;
    }
    // Non-blocking, so whatever has taken the name meanwhile never holds the program up.
    errno = 0;
    const Descriptor target(::open(r.target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    // The target counts as the rewritten file only when it is a regular file with the recorded
    // device and inode; a missing target or any other file gives KeptAside and leaves the copy in
    // place.
    if (target.get() < 0 || ::fstat(target.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != r.dev || st.st_ino != r.ino) {
        done.outcome = RecoveredSave::Outcome::KeptAside;
        return done;
    }
    // The copy is unlinked only after putBackContent returns 0, so after a failed put-back it
    // remains for the user.
    if (const int err = putBackContent(kept.get(), r.size, target.get())) {
        done.outcome = RecoveredSave::Outcome::Failed;
        done.error = err;
        return done;
    }
    ::unlink(r.kept.c_str());
    done.outcome = RecoveredSave::Outcome::Restored;
    return done;
}

} // namespace

// Each variable must hold an absolute path; a relative value counts as unset. Example:
// HOME=/home/u with no XDG_STATE_HOME gives /home/u/.local/state/tavo/unfinished-saves.
std::string unfinishedSavesFolder() {
    namespace fs = std::filesystem;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state == '/')
        return (fs::path(state) / "tavo/unfinished-saves").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/')
        return (fs::path(home) / ".local/state/tavo/unfinished-saves").string();
    return {};
}

int UnfinishedSave::make(const std::string& journal, const std::string& target,
                         const std::string& kept, dev_t dev, ino_t ino, off_t size) {
    // A record held from an earlier make goes first, so one object holds at most one record.
    remove();
    if (journal.empty()) return ENOENT;
    std::error_code ec;
    std::filesystem::create_directories(journal, ec);
    Descriptor file;
    std::string path;
    // Names are "<pid>-<n>.save"; O_EXCL refuses a name that already exists, so n counts up past
    // names left by another process with the same pid, and the loop gives up at n 1000 or on any
    // other error.
    for (int n = 0; file.get() < 0; ++n) {
        path = journal + "/" + std::to_string(::getpid()) + "-" + std::to_string(n) + kSuffix;
        errno = 0;
        file.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.get() < 0 && (errno != EEXIST || n >= 1000)) return lastError();
    }
    // Locked before it says anything, so a recovery running meanwhile never takes it for the
    // record of a program that died.
    int err = 0;
    errno = 0;
    if (::flock(file.get(), LOCK_EX) != 0) err = lastError();
    if (err == 0) err = writeAll(file.get(), recordText({target, kept, dev, ino, size}));
    errno = 0;
    if (err == 0 && ::fsync(file.get()) != 0) err = lastError();
    // On a failure after creation the file is unlinked, and path_ stays empty, so the object holds
    // no record.
    if (err != 0) {
        ::unlink(path.c_str());
        return err;
    }
    syncFolder(journal);
    // path_ and lock_ are set only on success; lock_ keeps the locked descriptor for as long as
    // the record is held.
    path_ = path;
    lock_ = std::move(file);
    return 0;
}

// The file is unlinked while the lock is still held; a recovery that opened it earlier and takes
// the lock afterwards finds the name gone and skips it through the inode check below.
void UnfinishedSave::remove() {
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    syncFolder(std::filesystem::path(path_).parent_path().string());
    path_.clear();
    lock_.reset();
}

// The record file stays on disk, for recoverUnfinishedSaves at a later start.
void UnfinishedSave::leave() {
    path_.clear();
    lock_.reset();
}

std::vector<RecoveredSave> recoverUnfinishedSaves(const std::string& journal) {
    std::vector<RecoveredSave> told;
    if (journal.empty()) return told;
    // All names are collected and the folder closed before any record is handled, since handling a
    // record unlinks entries from this folder.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(journal.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const std::size_t suffix = std::strlen(kSuffix);
            if (name.size() > suffix && name.compare(name.size() - suffix, suffix, kSuffix) == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        const std::string path = journal + "/" + name;
        // O_NOFOLLOW keeps a symbolic link in the journal from being followed.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (file.get() < 0) continue;
        // A record whose program still runs stays as it is.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Another recovery may have finished with this record before the lock came free.
        struct stat held {};
        // The inode of the locked descriptor is compared with what the name now points to; a
        // missing name or another file means this record was already handled, and it is left.
        struct stat there {};
        if (::fstat(file.get(), &held) != 0 || ::lstat(path.c_str(), &there) != 0 ||
            held.st_ino != there.st_ino || held.st_dev != there.st_dev)
            continue;
        Record record;
        // A record that fails to parse is not acted on, but its file is still deleted after this
        // block.
        if (parseRecord(readAll(file.get()), record)) {
            struct stat kept {};
            // Only whether the copy exists is checked here; recover checks its size and the
            // target.
            if (::lstat(record.kept.c_str(), &kept) == 0) {
                told.push_back(recover(record));
            } else {
                // The copy was never finished, or the rewrite was: the target is as the
                // program left it on purpose. A copy cut short goes too.
                ::unlink((record.kept + ".part").c_str());
            }
        }
        ::unlink(path.c_str());
    }
    // One folder sync covers every unlink; it runs whenever a candidate name was found, even when
    // all of them were skipped.
    if (!names.empty()) syncFolder(journal);
    return told;
}

// Restored and KeptAside have their own texts; Failed falls through to the last text, which gives
// strerror of r.error.
std::string recoveredSaveText(const RecoveredSave& r) {
    switch (r.outcome) {
    case RecoveredSave::Outcome::Restored:
        return r.target + ": saving was interrupted; the file's earlier content has been put back.";
    case RecoveredSave::Outcome::KeptAside:
        return r.target +
               ": saving was interrupted and the file has changed since; its earlier content is "
               "kept in " +
               r.kept + ".";
    case RecoveredSave::Outcome::Failed:
        break;
    }
    return r.target +
           ": saving was interrupted and the file's earlier content could not be put back (" +
           std::strerror(r.error) + "); it is kept in " + r.kept + ".";
}

} // namespace tavo
