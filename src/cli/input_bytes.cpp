/*
 * Wraps one file descriptor for a single front-to-back read. The constructor opens the name, or
 * takes the standard input for "-", and records whether it is a plain file and its size. head
 * reads ahead into a buffer that read hands out before going back to the descriptor. readSource
 * loops over ::read, and once error_ is set no more bytes come from the source.
 */
#include "cli/input_bytes.h"

#include "files/file_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::cli {

InputBytes::InputBytes(const std::string& name) {
    // An empty name leaves fd_ at −1, so read returns 0.
    if (name.empty()) {
        error_ = fileerror::kBadName;
        return;
    }
    if (name == "-") {
        // The standard input is not owned, so the destructor leaves it open.
        fd_ = STDIN_FILENO;
    } else {
        // A pipe opens once its writer is there; the reading then waits for its data.
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            error_ = fileErrorCode(errno, name);
            return;
        }
        ownFd_ = true;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = fileErrorCode(errno, name);
        return;
    }
    // Opening a directory read-only can succeed, so it is refused here as an access error.
    if (S_ISDIR(st.st_mode)) {
        error_ = fileerror::kAccess;
        return;
    }
    plain_ = S_ISREG(st.st_mode);
    // Pipes and devices have no size known ahead, so they report 0.
    size_ = plain_ ? static_cast<std::uint64_t>(st.st_size) : 0;
}

InputBytes::~InputBytes() {
    if (ownFd_) ::close(fd_);
}

std::size_t InputBytes::readSource(std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    // Fills until n bytes arrive, the source ends (r == 0) or a failure sets error_; EINTR
    // retries.
    while (got < n && error_ == 0) {
        const ssize_t r = ::read(fd_, out + got, n - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (r == 0) {
            break;
        } else if (errno != EINTR) {
            error_ = errno == EISDIR ? fileerror::kAccess : fileerror::kDeviceIo;
        }
    }
    return got;
}

std::span<const std::uint8_t> InputBytes::head(std::size_t bytes) {
    // head reads only before read has handed anything out; a later, larger request tops up, so
    // head(12) then head(44) reads 32 more. A short source returns fewer bytes.
    if (error_ == 0 && head_.size() < bytes && headGiven_ == 0 && consumed_ == 0) {
        const std::size_t had = head_.size();
        head_.resize(bytes);
        head_.resize(had + readSource(head_.data() + had, bytes - had));
    }
    return {head_.data(), std::min(bytes, head_.size())};
}

std::size_t InputBytes::read(void* out, std::size_t n) {
    if (fd_ < 0 || n == 0) return 0;
    auto* p = static_cast<std::uint8_t*>(out);
    std::size_t got = 0;
    if (headGiven_ < head_.size()) {
        got = std::min(n, head_.size() - headGiven_);
        std::memcpy(p, head_.data() + headGiven_, got);
        headGiven_ += got;
        // Once the buffered bytes are all given, the buffer is freed; consumed_ is then nonzero,
        // so head can no longer read.
        if (headGiven_ == head_.size()) {
            head_.clear();
            head_.shrink_to_fit();
            headGiven_ = 0;
        }
    }
    // The same call goes on to the source to fill the rest of n.
    if (got < n && error_ == 0) got += readSource(p + got, n - got);
    consumed_ += got;
    return got;
}

} // namespace tavo::cli
