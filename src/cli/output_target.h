#pragma once
// Where the batch program's result goes. "-" (and /dev/stdout) is the standard output. A
// plain file, or a new name, is written as SAVE writes: complete under a temporary name, then
// renamed over the target; SIGINT, SIGTERM or SIGHUP meanwhile
// removes the temporary file. A device, pipe or socket (such as /dev/null or >(gzip > f)), and
// any name under /dev or /proc, is written straight through, never replaced.

#include <string>

namespace tavo::cli {

// True for the names that stand for the standard output.
bool standardOutputName(const std::string& name);

// Writes bytes as the whole output to name. Returns 0, or the file error code of the failure.
int writeOutput(const std::string& name, const std::string& bytes);

} // namespace tavo::cli
