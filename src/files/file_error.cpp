/*
 * Turns an errno value met on a file path into the BASIC-style error number shown after "Error ".
 * A missing file is told apart from a missing folder by checking the path's parent on disk.
 */
#include "files/file_error.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tavo {

int fileErrorCode(int err, const std::string& path) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT: {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare name has an empty parent and gives kNotFound. A parent that cannot be checked (ec
        // set) makes is_directory false, so the result is kPathNotFound.
        return !parent.empty() && !std::filesystem::is_directory(parent, ec)
                   ? fileerror::kPathNotFound
                   : fileerror::kNotFound;
    }
    case ENOTDIR:
        return fileerror::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return fileerror::kPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return fileerror::kDiskFull;
    case EIO:
        return fileerror::kDeviceIo;
    case ENOMEM:
        return fileerror::kOutOfMemory;
    case EMFILE:
    case ENFILE:
        return fileerror::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
        return fileerror::kBadName;
    default:
        return fileerror::kAccess;
    }
}

} // namespace tavo
