/*
 * Keeps a synced copy of a file's old bytes before it is rewritten in place, and can write them
 * back. keep tries beside the target first and then, when a journal is named, the journal and
 * temporary folders. Each copy is built under a .part name, recorded, filled, synced and renamed.
 * The destructor removes the copy and then the record, unless leave dropped them.
 */
#include "files/old_content.h"

#include "files/anonymous_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavo {

namespace {

int lastError() {
    // A call that failed without setting errno still gives a non-zero code.
    return errno != 0 ? errno : EIO;
}

// Reads n bytes at offset at; a file that ends early is an input/output error.
int readAt(int fd, char* p, std::size_t n, off_t at) {
    while (n > 0) {
        errno = 0;
        const ssize_t got = ::pread(fd, p, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return lastError();
        // pread returns 0 only at end of file, so a file shorter than asked ends the loop with an
        // error.
        if (got == 0) return EIO;
        p += got;
        n -= static_cast<std::size_t>(got);
        at += got;
    }
    return 0;
}

int writeAt(int fd, const char* p, std::size_t n, off_t at) {
    while (n > 0) {
        errno = 0;
        const ssize_t put = ::pwrite(fd, p, n, at);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return lastError();
        p += put;
        n -= static_cast<std::size_t>(put);
        at += put;
    }
    return 0;
}

int copy(int from, int to, off_t size) {
    std::vector<char> block(std::size_t{1} << 20);
    for (off_t at = 0; at < size;) {
        // At most 1 MiB per round: 2,500,000 bytes go as 1,048,576, 1,048,576 and 402,848.
        const auto n = static_cast<std::size_t>(std::min<off_t>(size - at, off_t{1} << 20));
        if (const int err = readAt(from, block.data(), n, at)) return err;
        if (const int err = writeAt(to, block.data(), n, at)) return err;
        at += static_cast<off_t>(n);
    }
    return 0;
}

// Syncs the folder so that created, renamed or removed names in it reach the disk; a folder that
// cannot be opened is passed over.
void syncFolder(const std::string& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Where a copy may stand: the folder and how its names there start.
struct Place {
    std::string folder;
    std::string stem;
    bool needsRecord; // a copy away from its target is only found through its record
};

} // namespace

int putBackContent(int kept, off_t size, int target) {
    int err = copy(kept, target, size);
    errno = 0;
    // Truncation drops any tail the target had beyond the old size.
    if (err == 0 && ::ftruncate(target, size) != 0) err = lastError();
    errno = 0;
    if (err == 0 && ::fsync(target) != 0) err = lastError();
    return err;
}

OldContent::~OldContent() {
    // The copy goes first: a record without its copy tells the next start that nothing needs
    // putting back.
    if (!kept_.empty()) {
        ::unlink(kept_.c_str());
        syncFolder(std::filesystem::path(kept_).parent_path().string());
    }
    record_.remove();
}

void OldContent::leave() {
    kept_.clear();
    record_.leave();
}

int OldContent::keep(int fd, const struct stat& st, const std::string& target,
                     const std::string& journal) {
    namespace fs = std::filesystem;
    size_ = st.st_size;
    std::error_code ec;
    std::string real = target;
    char resolved[PATH_MAX];
    // With links resolved, the side copy lands in the folder where the file really lives;
    // otherwise a normalized absolute path is used.
    if (::realpath(target.c_str(), resolved) != nullptr)
        real = resolved;
    else
        real = fs::absolute(target, ec).lexically_normal().string();
    std::string folder = fs::path(real).parent_path().string();
    if (folder.empty()) folder = ".";
    const std::string pid = std::to_string(::getpid());

    std::vector<Place> places{
        {folder, "." + fs::path(real).filename().string() + ".tavo-old-" + pid, false}};
    if (!journal.empty()) {
        fs::create_directories(journal, ec);
        places.push_back({journal, pid, true});
        places.push_back({temporaryFolder(), "tavo-old-" + pid, true});
    }
    // Only the first place's failure is kept and reported when every place fails.
    int err = EIO;
    bool first = true;
    for (const Place& place : places) {
        // The copy is made under a name of its own and takes its final one only when whole,
        // so a copy found under that name is always complete.
        Descriptor file;
        std::string name;
        for (int n = 0; file.get() < 0; ++n) {
            name = place.folder + "/" + place.stem + "-" + std::to_string(n) + ".old";
            errno = 0;
            file.reset(
                ::open((name + ".part").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            // Counts past existing names, and stops at any other error or after 1001 tries.
            if (file.get() < 0 && (errno != EEXIST || n >= 1000)) break;
        }
        const int here = file.get() < 0 ? lastError() : 0;
        if (here != 0) {
            if (first) err = here;
            first = false;
            continue;
        }
        const std::string part = name + ".part";
        int made = record_.make(journal, real, name, st.st_dev, st.st_ino, size_);
        // Beside the target the copy is found without a record, so a failed record does not stop
        // it there.
        if (made != 0 && !place.needsRecord) made = 0;
        if (made == 0) {
            made = ::posix_fallocate(file.get(), 0, std::max<off_t>(size_, 1));
            // File systems that cannot reserve space are passed over; asking for at least one byte
            // keeps the call valid for an empty file.
            if (made == EOPNOTSUPP || made == EINVAL) made = 0;
        }
        if (made == 0) made = copy(fd, file.get(), size_);
        errno = 0;
        // This also cuts off the byte reserved for an empty file.
        if (made == 0 && ::ftruncate(file.get(), size_) != 0) made = lastError();
        errno = 0;
        if (made == 0 && ::fsync(file.get()) != 0) made = lastError();
        errno = 0;
        if (made == 0 && ::rename(part.c_str(), name.c_str()) != 0) made = lastError();
        if (made != 0) {
            ::unlink(part.c_str());
            record_.remove();
            if (first) err = made;
            first = false;
            continue;
        }
        syncFolder(place.folder);
        // The descriptor stays open, so putBack reads the copy without reopening it.
        copy_ = std::move(file);
        kept_ = name;
        return 0;
    }
    return err;
}

int OldContent::putBack(int fd) const {
    return putBackContent(copy_.get(), size_, fd);
}

} // namespace tavo
