#include "cli/spooled_file.h"

#include "files/anonymous_file.h"
#include "files/file_error.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace tavo::cli {

SpooledFile::SpooledFile(InputBytes& in, std::uint64_t limit) {
    const std::string folder = temporaryFolder();
    fd_ = openAnonymousFile(folder, "tavo-analyze");
    if (fd_ < 0) {
        error_ = fileErrorCode(errno, folder + "/");
        return;
    }
    std::vector<char> piece(1 << 16);
    for (;;) {
        // One byte past the limit tells an input that is too long from one that just fits.
        const std::size_t got =
            in.read(piece.data(), std::min<std::uint64_t>(piece.size(), limit - bytes_ + 1));
        if (in.error() != 0) {
            error_ = in.error();
            return;
        }
        if (got == 0) break;
        if (bytes_ + got > limit) {
            // The input is refused; what was copied goes at once.
            tooLong_ = true;
            ::close(fd_);
            fd_ = -1;
            return;
        }
        for (std::size_t put = 0; put < got;) {
            const ssize_t w = ::write(fd_, piece.data() + put, got - put);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error_ = fileErrorCode(w < 0 ? errno : ENOSPC, folder + "/");
                return;
            }
            put += static_cast<std::size_t>(w);
        }
        bytes_ += got;
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

SpooledFile::~SpooledFile() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace tavo::cli
