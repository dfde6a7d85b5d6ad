#pragma once
// The numbers shown after "Error " for every kind of file failure, reading and saving alike:
// the codes of the classic BASIC run-time errors, which users of bench instruments' software
// know.

#include <string>

namespace tavo {

namespace fileerror {
inline constexpr int kOverflow = 6;      // a number too large for the data
inline constexpr int kOutOfMemory = 7;   // no memory left for the data
inline constexpr int kBadName = 52;      // empty or unusable file name
inline constexpr int kNotFound = 53;     // no such file
inline constexpr int kDeviceIo = 57;     // the device reported a read or write error
inline constexpr int kDiskFull = 61;     // no room left on the disk (or beyond the size limit)
inline constexpr int kPastEnd = 62;      // the file ended before the data it announced
inline constexpr int kTooManyFiles = 67; // no more files can be opened
inline constexpr int kPermission = 70;   // no permission to read or write, or read-only
inline constexpr int kAccess = 75;       // not a plain file (a directory, a device, a pipe)
inline constexpr int kPathNotFound = 76; // a directory of the path does not exist
} // namespace fileerror

// The code for the system error err (an errno value) met while opening, reading or writing
// path. A missing file is kNotFound when its folder exists and kPathNotFound when it does not.
int fileErrorCode(int err, const std::string& path);

} // namespace tavo
