#pragma once
// Names on one command line that stand for the same file: an output that would replace an
// input, two outputs that would replace each other, one source read twice. Files are told
// apart by device and inode, so links and other spellings of a name are seen through.

#include <string>

namespace tavo::cli {

// True when the input names a and b (each "-" for the standard input) are one source that can
// be read only once (the standard input, a pipe, a device); one plain file may feed both.
bool sameInput(const std::string& a, const std::string& b);
// True when the output name out ("-" the standard output) is the plain file the input name in
// reads, which writing the output would replace.
bool outputIsInput(const std::string& out, const std::string& in);
// True when the output names a and b are the same plain file, the same new name, or both the
// standard output (a device such as /dev/null may take both).
bool sameOutput(const std::string& a, const std::string& b);

} // namespace tavo::cli
