#include "cli/streamed_output.h"

#include "cli/output_target.h"
#include "files/file_descriptor.h"
#include "files/file_error.h"
#include "files/held_signals.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavo::cli {

namespace {

namespace fs = std::filesystem;

// Pieces go out once this much has gathered: few system calls, little memory.
constexpr std::size_t kPiece = 1 << 20;

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Writes all of the bytes to fd; 0 or the errno of the failure.
int writeAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        errno = 0;
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? lastError() : ENOSPC;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    return 0;
}

bool systemName(const std::string& name) {
    std::error_code ec;
    const std::string abs = fs::absolute(name, ec).lexically_normal().string();
    return abs.rfind("/dev/", 0) == 0 || abs.rfind("/proc/", 0) == 0;
}

} // namespace

StreamedOutput::StreamedOutput(std::string name) : name_(std::move(name)) {}

StreamedOutput::~StreamedOutput() {
    if (fd_ >= 0 && kind_ != Kind::Standard) ::close(fd_);
    removeTemp();
}

void StreamedOutput::removeTemp() {
    if (temp_.empty()) return;
    const HeldSignals held(true);
    ::unlink(temp_.c_str());
    cleanup_.watch().gone();
    temp_.clear();
}

int StreamedOutput::open() {
    opened_ = true;
    if (standardOutputName(name_)) {
        std::fflush(stdout);
        kind_ = Kind::Standard;
        fd_ = STDOUT_FILENO;
        return 0;
    }
    struct stat ls {
    }, st{};
    errno = 0;
    const bool exists = ::lstat(name_.c_str(), &ls) == 0;
    if (!exists && errno != ENOENT) return fileErrorCode(lastError(), name_);
    const bool resolves = exists && ::stat(name_.c_str(), &st) == 0;
    if (resolves && S_ISDIR(st.st_mode)) return fileerror::kAccess;
    if ((resolves && !S_ISREG(st.st_mode)) || systemName(name_)) {
        // Appending harms nothing: a device or pipe has no old content.
        kind_ = Kind::Through;
        fd_ = ::open(name_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
        return fd_ < 0 ? fileErrorCode(lastError(), name_) : 0;
    }

    target_ = name_;
    kind_ = Kind::Replace;
    if (exists && !resolves) {
        kind_ = Kind::Copy; // a link to nothing: writing through it makes the file it names
    } else if (resolves) {
        char real[PATH_MAX];
        if (S_ISLNK(ls.st_mode) && ::realpath(name_.c_str(), real) != nullptr) target_ = real;
        if (st.st_nlink != 1 || ::listxattr(target_.c_str(), nullptr, 0) > 0 ||
            ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            kind_ = Kind::Copy;
    }
    fs::path folder = fs::path(target_).parent_path();
    if (folder.empty()) folder = ".";
    // Beside the target, so the rename stays on one file system; hidden from file lists.
    for (int n = 0; fd_ < 0; ++n) {
        const std::string temp =
            (folder / (".tavo-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"))
                .string();
        const HeldSignals held(true);
        errno = 0;
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, resolves ? 0600 : 0666);
        if (fd_ >= 0) {
            temp_ = temp;
            cleanup_.watch().made(temp_);
        } else if (errno != EEXIST || n >= 1000) {
            // No room for a file beside the target: the target itself is written as it comes.
            kind_ = Kind::Through;
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
            return fd_ < 0 ? fileErrorCode(lastError(), name_) : 0;
        }
    }
    if (kind_ == Kind::Replace && resolves) {
        // The new file takes over the old one's owner, group and mode, or is copied instead.
        struct stat now {};
        if (::fstat(fd_, &now) != 0 ||
            ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) &&
             ::fchown(fd_, st.st_uid, st.st_gid) != 0) ||
            ::fchmod(fd_, st.st_mode & 07777) != 0)
            kind_ = Kind::Copy;
    }
    return 0;
}

int StreamedOutput::flush() {
    if (!opened_) {
        if (const int code = open(); code != 0) return code;
    }
    const int err = writeAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
    return err == 0 ? 0 : fileErrorCode(err, kind_ == Kind::Standard ? "" : name_);
}

bool StreamedOutput::write(const std::string& bytes) {
    if (error_ != 0) return false;
    pending_ += bytes;
    if (pending_.size() >= kPiece) error_ = flush();
    return error_ == 0;
}

int StreamedOutput::complete() {
    if (kind_ == Kind::Standard) return 0;
    if (kind_ == Kind::Through) {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) != 0 && errno != EINTR ? fileErrorCode(lastError(), name_) : 0;
    }
    errno = 0;
    if (::fsync(fd_) != 0) return fileErrorCode(lastError(), name_);
    if (kind_ == Kind::Replace) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) return fileErrorCode(lastError(), name_);
        const HeldSignals held(true);
        errno = 0;
        if (::rename(temp_.c_str(), target_.c_str()) != 0) return fileErrorCode(lastError(), name_);
        cleanup_.watch().gone();
        temp_.clear();
        return 0;
    }
    // Copy: the old content goes only now that the new one is complete on the disk, and only
    // once the room for the new one is reserved, so a full disk cannot stop the copy halfway.
    const int fd = std::exchange(fd_, -1);
    ::close(fd);
    Descriptor from(::open(temp_.c_str(), O_RDONLY | O_CLOEXEC));
    Descriptor to(::open(name_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (from.get() < 0 || to.get() < 0) return fileErrorCode(lastError(), name_);
    struct stat made {};
    if (::fstat(from.get(), &made) != 0) return fileErrorCode(lastError(), name_);
    if (made.st_size > 0) {
        if (const int err = ::posix_fallocate(to.get(), 0, made.st_size); err != 0)
            return fileErrorCode(err, name_);
    }
    std::string buffer(kPiece, '\0');
    for (;;) {
        const ssize_t got = ::read(from.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fileErrorCode(lastError(), name_);
        if (got == 0) break;
        if (const int err = writeAll(to.get(), buffer.data(), static_cast<std::size_t>(got)))
            return fileErrorCode(err, name_);
    }
    if (::ftruncate(to.get(), made.st_size) != 0 || ::fsync(to.get()) != 0)
        return fileErrorCode(lastError(), name_);
    removeTemp();
    return 0;
}

int StreamedOutput::finish() {
    if (error_ == 0) error_ = flush();
    if (error_ == 0) error_ = complete();
    return error_;
}

} // namespace tavo::cli
