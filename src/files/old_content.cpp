#include "files/old_content.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tavo {

namespace {

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Reads n bytes at offset at; a file that ends early is an input/output error.
int readAt(int fd, char* p, std::size_t n, off_t at) {
    while (n > 0) {
        errno = 0;
        const ssize_t got = ::pread(fd, p, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return lastError();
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
        const auto n = static_cast<std::size_t>(std::min<off_t>(size - at, off_t{1} << 20));
        if (const int err = readAt(from, block.data(), n, at)) return err;
        if (const int err = writeAt(to, block.data(), n, at)) return err;
        at += static_cast<off_t>(n);
    }
    return 0;
}

} // namespace

int OldContent::keep(int fd, off_t size, const std::string& folder) {
    size_ = size;
    if (size <= kInMemory) {
        try {
            bytes_.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        return readAt(fd, bytes_.data(), bytes_.size(), 0);
    }
    // An unnamed file vanishes by itself however the program ends, so no copy is ever left
    // behind.
    std::error_code ec;
    const std::string temp = std::filesystem::temp_directory_path(ec).string();
    int err = EIO;
    for (const std::string& place : {folder, temp}) {
        if (place.empty()) continue;
        errno = 0;
        Descriptor kept(::open(place.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (kept.get() < 0) {
            err = lastError();
            continue;
        }
        err = ::posix_fallocate(kept.get(), 0, size);
        if (err == EOPNOTSUPP || err == EINVAL) err = 0;
        if (err == 0) err = copy(fd, kept.get(), size);
        if (err == 0) {
            copy_ = std::move(kept);
            return 0;
        }
    }
    return err;
}

int OldContent::putBack(int fd) const {
    int err = copy_.get() >= 0 ? copy(copy_.get(), fd, size_)
                               : writeAt(fd, bytes_.data(), bytes_.size(), 0);
    errno = 0;
    if (err == 0 && ::ftruncate(fd, size_) != 0) err = lastError();
    errno = 0;
    if (err == 0 && ::fsync(fd) != 0) err = lastError();
    return err;
}

} // namespace tavo
