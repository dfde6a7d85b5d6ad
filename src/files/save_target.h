#pragma once
// Writing a saved frame file to the name the user gave. Where it has no side effect the text
// goes into a temporary file that replaces the target only when complete, so a failure never
// harms the old file; everywhere else the target itself is rewritten (emptied, written,
// flushed). A name that stands for something other than a plain file is never touched.

#include <functional>
#include <string>

namespace tavo {

// What stands at a name: nothing (or a link to nothing), a plain file (or a link to one),
// something else (a folder, a pipe, a device), or nothing that can be told (error set).
enum class TargetKind { Missing, File, NotAFile, Unknown };

// Looks at path without opening it, so a pipe never blocks. error: the system error for
// Unknown.
TargetKind inspectTarget(const std::string& path, int& error);

// Asked after a failure with the code shown after "Error "; true to retry the failed step.
using RetryQuestion = std::function<bool(int code)>;

// Writes text as the whole content of path. True when written; false when the user gave up
// after a failure (a target rewritten in place then keeps what had been written).
bool writeTarget(const std::string& path, const std::string& text, const RetryQuestion& retry);

} // namespace tavo
