/*
 * Opens temporary files with no name: an O_TMPFILE file where the folder allows it, else a
 * mkostemp file that is unlinked at once.
 */
#include "files/anonymous_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tavo {

std::string temporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

int openAnonymousFile(const std::string& folder, const std::string& stem) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/" + stem + "-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // Unlinked right after creation; the open descriptor keeps the data until it is closed.
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

} // namespace tavo
