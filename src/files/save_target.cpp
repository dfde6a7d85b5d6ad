#include "files/save_target.h"

#include "files/file_error.h"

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
#include <utility>

namespace tavo {

namespace {

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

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

// The safe replace. Done when the target now holds the text; InPlace when the temporary file
// could not stand in for the target (the target is untouched); Failed with error when the
// write failed in a way rewriting in place would not mend (the target is untouched).
Outcome replace(const Plan& plan, const std::string& text, int& error) {
    std::filesystem::path folder = std::filesystem::path(plan.real).parent_path();
    if (folder.empty()) folder = ".";

    // Beside the target, so the final rename stays on one file system; hidden, so the file
    // lists never show it.
    Descriptor file;
    std::string temp;
    for (int n = 0; file.get() < 0; ++n) {
        temp = (folder / (".tavo-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"))
                   .string();
        errno = 0;
        file.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          plan.existing ? 0600 : 0666));
        if (file.get() < 0 && (errno != EEXIST || n >= 1000)) return Outcome::InPlace;
    }
    struct Remove {
        std::string path;
        ~Remove() {
            if (!path.empty()) ::unlink(path.c_str());
        }
    } remove{temp};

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
    const char* p = text.data();
    std::size_t left = text.size();
    if (const int err = writeSome(file.get(), p, left); err != 0) return failed(err);
    errno = 0;
    if (::fsync(file.get()) != 0) return failed(lastError());
    errno = 0;
    if (::close(file.release()) != 0) return failed(lastError());
    errno = 0;
    if (::rename(temp.c_str(), plan.real.c_str()) != 0) {
        const int err = lastError();
        if (isRightsError(err) || err == EBUSY || err == EXDEV) return Outcome::InPlace;
        error = err;
        return Outcome::Failed;
    }
    remove.path.clear();
    // The new name is on the disk too.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return Outcome::Done;
}

// Rewrites the target itself: create or empty it, write, flush, close; each failed step is
// reported and, on Retry, repeated. A pipe or device that took the name meanwhile is refused
// without waiting on it.
bool rewriteInPlace(const std::string& path, const std::string& text, const RetryQuestion& retry) {
    auto ask = [&](int err) { return retry(fileErrorCode(err, path)); };
    for (;;) {
        Descriptor file;
        for (;;) {
            errno = 0;
            file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
            int err = file.get() < 0 ? lastError() : 0;
            struct stat st {};
            if (err == 0 && (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
                file.reset();
                if (!retry(fileerror::kAccess)) return false;
                continue;
            }
            if (err == 0) {
                errno = 0;
                while (::ftruncate(file.get(), 0) != 0) {
                    if (!ask(lastError())) return false;
                    errno = 0;
                }
                break;
            }
            if (!ask(err)) return false;
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (const int err = writeSome(file.get(), p, left))
            if (!ask(err)) return false;
        errno = 0;
        while (::fsync(file.get()) != 0) {
            if (!ask(lastError())) return false;
            errno = 0;
        }
        errno = 0;
        if (::close(file.release()) == 0) return true;
        // The descriptor is gone whatever close says; a retry writes the file again.
        if (!ask(lastError())) return false;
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

bool writeTarget(const std::string& path, const std::string& text, const RetryQuestion& retry) {
    for (;;) {
        const Plan plan = planFor(path);
        if (plan.kind == Plan::Refuse) {
            if (retry(plan.code)) continue;
            return false;
        }
        if (plan.kind == Plan::InPlace) return rewriteInPlace(path, text, retry);
        int error = 0;
        switch (replace(plan, text, error)) {
        case Outcome::Done:
            return true;
        case Outcome::InPlace:
            return rewriteInPlace(path, text, retry);
        case Outcome::Failed:
            if (retry(fileErrorCode(error, plan.real))) continue;
            return false;
        }
    }
}

} // namespace tavo
