#include "files/save_target.h"

#include "files/file_descriptor.h"
#include "files/file_error.h"
#include "files/held_signals.h"
#include "files/old_content.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavo {

namespace {

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Writes the bytes from *p on, moving p and left past what was written; 0 or the error.
int writeSome(int fd, const char*& p, std::size_t& left) {
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

bool isRoomError(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}
bool isRightsError(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// How the text reaches the target.
struct Plan {
    enum Kind { Replace, InPlace, Refuse } kind = InPlace;
    std::string real;      // Replace: the file replaced (a link's target)
    bool existing = false; // Replace: an old file stands there
    struct stat old {};
    int code = 0; // Refuse: the code to show
};

bool hasExtendedAttributes(const std::string& path) {
    return ::listxattr(path.c_str(), nullptr, 0) > 0;
}

// The safe replace is only for a name with nothing there, or a plain file with one name
// whose owner, group, mode and attributes a new file can take over; a link keeps pointing at
// its file, which is the one replaced.
Plan planFor(const std::string& path) {
    Plan plan;
    struct stat ls {};
    errno = 0;
    if (::lstat(path.c_str(), &ls) != 0) {
        if (errno == ENOENT) {
            plan.kind = Plan::Replace;
            plan.real = path;
            return plan;
        }
        plan.kind = Plan::Refuse;
        plan.code = fileErrorCode(lastError(), path);
        return plan;
    }
    struct stat st = ls;
    plan.real = path;
    if (S_ISLNK(ls.st_mode)) {
        errno = 0;
        if (::stat(path.c_str(), &st) != 0) {
            // A link to nothing: writing through it creates the file it names.
            if (errno == ENOENT) return plan;
            plan.kind = Plan::Refuse;
            plan.code = fileErrorCode(lastError(), path);
            return plan;
        }
        if (!S_ISREG(st.st_mode)) {
            plan.kind = Plan::Refuse;
            plan.code = fileerror::kAccess;
            return plan;
        }
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return plan;
        plan.real = resolved;
    } else if (!S_ISREG(ls.st_mode)) {
        plan.kind = Plan::Refuse;
        plan.code = fileerror::kAccess;
        return plan;
    }
    plan.old = st;
    // Another name for the same file, attributes (access lists, labels) a new file would not
    // carry, or a file the user may not write: rewriting in place keeps them all as they are
    // (or reports the refusal).
    if (st.st_nlink != 1 || hasExtendedAttributes(plan.real) ||
        ::faccessat(AT_FDCWD, plan.real.c_str(), W_OK, AT_EACCESS) != 0)
        return plan;
    plan.kind = Plan::Replace;
    plan.existing = true;
    return plan;
}

// Whether rewriting the old file in place has room for size bytes where the temporary file
// had none: the old file's own blocks come free when it is emptied.
bool roomInPlace(const Plan& plan, std::size_t size) {
    if (!plan.existing) return false;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
        return false;
    struct statvfs fsinfo {};
    const std::filesystem::path folder = std::filesystem::path(plan.real).parent_path();
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fsinfo) != 0) return false;
    const unsigned long long freeBytes =
        static_cast<unsigned long long>(fsinfo.f_bavail) * fsinfo.f_frsize;
    const unsigned long long oldBytes = static_cast<unsigned long long>(plan.old.st_blocks) * 512;
    return size <= freeBytes + oldBytes;
}

enum class Outcome { Done, InPlace, Failed };

// Reserves the disk room for size bytes of fd from its start; 0 or the system error. A file
// system that cannot reserve ahead is written without the reservation.
int reserve(int fd, std::size_t size) {
    if (size == 0) return 0;
    int err = 0;
    do err = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    while (err == EINTR);
    return err == EOPNOTSUPP || err == EINVAL ? 0 : err;
}

// The safe replace. Done when the target now holds the text; InPlace when the temporary file
// could not stand in for the target (the target is untouched); Failed with error when the
// write failed in a way rewriting in place would not mend (the target is untouched).
Outcome replace(const Plan& plan, const std::string& text, const TempFileWatch* watch, int& error) {
    std::filesystem::path folder = std::filesystem::path(plan.real).parent_path();
    if (folder.empty()) folder = ".";

    // Beside the target, so the final rename stays on one file system; hidden, so the file
    // lists never show it. A watcher learns its name before any signal can end the program
    // with the file in place.
    Descriptor file;
    std::string temp;
    for (int n = 0; file.get() < 0; ++n) {
        temp = (folder / (".tavo-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"))
                   .string();
        const HeldSignals held(watch != nullptr);
        errno = 0;
        file.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          plan.existing ? 0600 : 0666));
        if (file.get() < 0 && (errno != EEXIST || n >= 1000)) return Outcome::InPlace;
        if (file.get() >= 0 && watch && watch->made) watch->made(temp);
    }
    struct Remove {
        std::string path;
        const TempFileWatch* watch;
        ~Remove() {
            if (path.empty()) return;
            const HeldSignals held(watch != nullptr);
            ::unlink(path.c_str());
            if (watch && watch->gone) watch->gone();
        }
    } remove{temp, watch};

    if (plan.existing) {
        // The new file takes over the old one's owner, group and mode, or does not replace it.
        const struct stat& old = plan.old;
        struct stat now {};
        if (::fstat(file.get(), &now) != 0) return Outcome::InPlace;
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(file.get(), old.st_uid, old.st_gid) != 0)
            return Outcome::InPlace;
        if (::fchmod(file.get(), old.st_mode & 07777) != 0 || ::fstat(file.get(), &now) != 0 ||
            now.st_uid != old.st_uid || now.st_gid != old.st_gid ||
            (now.st_mode & 07777) != (old.st_mode & 07777))
            return Outcome::InPlace;
    }

    auto failed = [&](int err) {
        if (isRoomError(err) && roomInPlace(plan, text.size())) return Outcome::InPlace;
        error = err;
        return Outcome::Failed;
    };
    if (const int err = reserve(file.get(), text.size()); err != 0) return failed(err);
    const char* p = text.data();
    std::size_t left = text.size();
    if (const int err = writeSome(file.get(), p, left); err != 0) return failed(err);
    errno = 0;
    if (::fsync(file.get()) != 0) return failed(lastError());
    errno = 0;
    if (::close(file.release()) != 0) return failed(lastError());
    {
        const HeldSignals held(watch != nullptr);
        errno = 0;
        if (::rename(temp.c_str(), plan.real.c_str()) != 0) {
            const int err = lastError();
            if (isRightsError(err) || err == EBUSY || err == EXDEV) return Outcome::InPlace;
            error = err;
            return Outcome::Failed;
        }
        remove.path.clear();
        if (watch && watch->gone) watch->gone();
    }
    // The new name is on the disk too.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return Outcome::Done;
}

int writeAt(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    off_t at = 0;
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError();
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// One rewrite of the target itself; 0 when the text is its content, otherwise the code to
// show, with the target holding what it held before (and a file this attempt made removed).
// The old content stays untouched until the room for the new one is reserved, and is kept
// aside in a named, recorded copy until the new content is synced, so that even a program
// killed meanwhile has it put back at its next start.
int rewriteOnce(const std::string& path, const std::string& text) {
    // Non-blocking, so a pipe or device that took the name meanwhile never holds us up.
    errno = 0;
    Descriptor file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    bool made = false;
    if (file.get() < 0 && errno == ENOENT) {
        errno = 0;
        file.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
        made = file.get() >= 0;
    }
    if (file.get() < 0) return fileErrorCode(lastError(), path);
    struct stat st {};
    errno = 0;
    if (::fstat(file.get(), &st) != 0) return fileErrorCode(lastError(), path);
    if (!S_ISREG(st.st_mode)) return fileerror::kAccess;

    OldContent old;
    if (const int err = old.keep(file.get(), st, path, unfinishedSavesFolder()))
        return fileErrorCode(err, path);

    bool touched = false;
    auto fail = [&](int err) {
        if (touched) {
            // Where even that fails, the copy and its record stay for the next start.
            if (old.putBack(file.get()) != 0) old.leave();
        } else {
            struct stat now {};
            if (::fstat(file.get(), &now) == 0 && now.st_size != st.st_size) {
                // Best effort: the error reported stays the one that stopped the writing.
                [[maybe_unused]] const int cut = ::ftruncate(file.get(), st.st_size);
            }
        }
        // A file this attempt made goes again, where the name still leads to it.
        char real[PATH_MAX];
        struct stat there {};
        if (made && st.st_size == 0 && ::realpath(path.c_str(), real) != nullptr &&
            ::stat(real, &there) == 0 && there.st_ino == st.st_ino && there.st_dev == st.st_dev)
            ::unlink(real);
        return fileErrorCode(err, path);
    };
    if (const int err = reserve(file.get(), text.size())) return fail(err);
    touched = true;
    if (const int err = writeAt(file.get(), text)) return fail(err);
    errno = 0;
    if (static_cast<off_t>(text.size()) < st.st_size &&
        ::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0)
        return fail(lastError());
    errno = 0;
    if (::fsync(file.get()) != 0) return fail(lastError());
    // Synced: what close might still report no longer concerns the content.
    return 0;
}

// Rewrites the target itself; each failure is reported with the old content back in place
// and, on Retry, the whole rewrite is tried again.
bool rewriteInPlace(const std::string& path, const std::string& text, const RetryQuestion& retry,
                    const TempFileWatch* watch) {
    for (;;) {
        int code = 0;
        {
            const HeldSignals held(watch != nullptr);
            code = rewriteOnce(path, text);
        }
        if (code == 0) return true;
        if (!retry(code)) return false;
    }
}

} // namespace

TargetKind inspectTarget(const std::string& path, int& error) {
    error = 0;
    struct stat st {};
    errno = 0;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? TargetKind::File : TargetKind::NotAFile;
    if (errno == ENOENT) return TargetKind::Missing;
    error = lastError();
    return TargetKind::Unknown;
}

bool writeTarget(const std::string& path, const std::string& text, const RetryQuestion& retry,
                 const TempFileWatch* watch) {
    for (;;) {
        const Plan plan = planFor(path);
        if (plan.kind == Plan::Refuse) {
            if (retry(plan.code)) continue;
            return false;
        }
        if (plan.kind == Plan::InPlace) return rewriteInPlace(path, text, retry, watch);
        int error = 0;
        switch (replace(plan, text, watch, error)) {
        case Outcome::Done:
            return true;
        case Outcome::InPlace:
            return rewriteInPlace(path, text, retry, watch);
        case Outcome::Failed:
            if (retry(fileErrorCode(error, plan.real))) continue;
            return false;
        }
    }
}

} // namespace tavo
