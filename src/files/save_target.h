#pragma once
// Writing a saved file to the name the user gave. Where it has no side effect the content
// goes into a temporary file that replaces the target only when complete; everywhere else the
// target itself is rewritten, but only after the room for the new content is reserved and
// with the old content kept in a named copy until the new one is on the disk. Either way a
// failure leaves the old file as it was; a rewrite cut short by the program's death is undone
// at the next start (files/unfinished_saves.h). A name that stands for something other than a plain
// file is never touched.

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

// Told when the temporary file a write makes beside its target comes and goes, so that a
// program ended by a signal can remove it. Both are called with SIGINT, SIGTERM and SIGHUP
// held, so a handler of those never misses the file; while a watch is given, a target
// rewritten in place is rewritten with those signals held, so it is never left half done.
struct TempFileWatch {
    std::function<void(const std::string& path)> made;
    std::function<void()> gone;
};

// Writes text as the whole content of path. True when written; false when the user gave up
// after a failure, with the old file (or no file) as before. watch, when given, is told of
// the temporary file.
bool writeTarget(const std::string& path, const std::string& text, const RetryQuestion& retry,
                 const TempFileWatch* watch = nullptr);

} // namespace tavo
