#pragma once
// Temporary files without a name: nothing is left behind however the program ends.

#include <string>

namespace tavo {

// The folder for temporary files: TMPDIR, else /tmp.
std::string temporaryFolder();

// Opens a new file for reading and writing in folder that has no name from the start (or
// loses it at once where the file system cannot create such files; stem then starts the
// short-lived name). The descriptor, or -1 with errno set.
int openAnonymousFile(const std::string& folder, const std::string& stem);

} // namespace tavo
