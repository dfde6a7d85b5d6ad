/*
 * Opens a regular file through stdio for binary reading and keeps the first failure as a file
 * error code rather than throwing. Later read and seek failures record a device error. The size is
 * taken from the file system once, at opening.
 */
#include "files/input_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tavo {

InputFile::InputFile(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error_ = fileerror::kBadName;
        return;
    }
    std::error_code ec;
    const fs::path p(path);
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        // A missing file may come back without an error code, and ENOENT is reported then.
        error_ = fileErrorCode(ec ? ec.value() : ENOENT, path);
        return;
    }
    // Only plain files: a directory cannot be read, and a device or pipe may never end.
    if (!fs::is_regular_file(st)) {
        error_ = fileerror::kAccess;
        return;
    }
    // Cleared so that a failed fopen reports its own errno, not an older one.
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error_ = fileErrorCode(errno, path);
        return;
    }
    const auto n = fs::file_size(p, ec);
    // A failed size query leaves size() at 0 even though the file is open.
    size_ = ec ? 0 : static_cast<std::uint64_t>(n);
}

InputFile::~InputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::size_t InputFile::read(void* out, std::size_t n) {
    if (file_ == nullptr || n == 0) return 0;
    const std::size_t got = std::fread(out, 1, n, file_);
    if (got < n && std::ferror(file_)) error_ = fileerror::kDeviceIo;
    return got;
}

bool InputFile::seek(std::uint64_t offset) {
    if (file_ == nullptr) return false;
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        error_ = fileerror::kDeviceIo;
        return false;
    }
    return true;
}

} // namespace tavo
