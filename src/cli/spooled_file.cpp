#include "cli/spooled_file.h"

#include "files/file_error.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tavo::cli {

namespace {

std::string temporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// A file in folder that has no name from the start (or loses it at once where the file
// system cannot create such files).
int anonymousFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/tavo-analyze-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

} // namespace

SpooledFile::SpooledFile(InputBytes& in) {
    const std::string folder = temporaryFolder();
    fd_ = anonymousFile(folder);
    if (fd_ < 0) {
        error_ = fileErrorCode(errno, folder + "/");
        return;
    }
    std::vector<char> piece(1 << 16);
    for (;;) {
        const std::size_t got = in.read(piece.data(), piece.size());
        if (in.error() != 0) {
            error_ = in.error();
            return;
        }
        if (got == 0) break;
        for (std::size_t put = 0; put < got;) {
            const ssize_t w = ::write(fd_, piece.data() + put, got - put);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error_ = fileErrorCode(w < 0 ? errno : ENOSPC, folder + "/");
                return;
            }
            put += static_cast<std::size_t>(w);
        }
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

SpooledFile::~SpooledFile() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace tavo::cli
