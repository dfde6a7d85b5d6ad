#include "cli/output_target.h"

#include "cli/temp_file_cleanup.h"

#include "files/file_error.h"
#include "files/save_target.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::cli {

namespace {

namespace fs = std::filesystem;

// Writes all of bytes to fd; 0 or the errno of the failure.
int writeAll(int fd, const std::string& bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? errno : ENOSPC;
        put += static_cast<std::size_t>(w);
    }
    return 0;
}

// Names whose files belong to the system: a temporary file and a rename there would replace
// the device's entry, or a link that leads to another process's file.
bool systemName(const std::string& name) {
    std::error_code ec;
    const std::string abs = fs::absolute(name, ec).lexically_normal().string();
    return abs.rfind("/dev/", 0) == 0 || abs.rfind("/proc/", 0) == 0;
}

int straightThrough(const std::string& name, const std::string& bytes) {
    // Appending harms nothing: a device or pipe has no old content, and a file that a
    // descriptor link (/dev/fd/N) leads to was opened by the caller for this output.
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fileErrorCode(errno, name);
    int err = writeAll(fd, bytes);
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    return err == 0 ? 0 : fileErrorCode(err, name);
}

} // namespace

bool standardOutputName(const std::string& name) {
    return name == "-" || name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

int writeOutput(const std::string& name, const std::string& bytes) {
    if (standardOutputName(name)) {
        std::fflush(stdout);
        const int err = writeAll(STDOUT_FILENO, bytes);
        return err == 0 ? 0 : fileErrorCode(err, "");
    }
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fileerror::kAccess;
        if (!S_ISREG(st.st_mode) || systemName(name)) return straightThrough(name, bytes);
    } else if (systemName(name)) {
        return fileErrorCode(errno, name);
    }
    // An ending signal meanwhile leaves no temporary file behind.
    const TempFileCleanup cleanup;
    int code = 0;
    const bool written = writeTarget(
        name, bytes,
        [&](int failed) {
            code = failed;
            return false;
        },
        &cleanup.watch());
    return written ? 0 : code != 0 ? code : fileerror::kAccess;
}

} // namespace tavo::cli
