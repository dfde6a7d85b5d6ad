#pragma once
// tavo-analyze --each: every recording named (a folder standing for the recordings in it)
// analyzed on its own into --out-dir, one after the other.

#include "cli/cli_options.h"
#include "cli/program_messages.h"

#include <string>
#include <vector>

namespace tavo::cli {

// The recordings a folder holds: its plain files named *.wav, *.txt, *.dat or as another sound
// file (*.flac, *.aiff…), hidden ones left out, sorted by name; each as folder/name.
std::vector<std::string> recordingsIn(const std::string& folder);

// A link in a folder, named as a recording, that leads to no file: error is the errno of
// following it (ENOENT: its target does not exist; ELOOP: links that lead round in a loop).
struct BrokenLink {
    std::string path; // folder/name
    int error = 0;
};

// The links of a folder named as recordingsIn's files whose target cannot be reached (hidden
// ones left out), sorted by name; recordingsIn leaves them out.
std::vector<BrokenLink> brokenLinksIn(const std::string& folder);

// Analyzes every recording of options.each with the other options; a recording that fails
// is named and the rest go on, and so is a link in a folder that leads to no file (skipped,
// the exit code as it was). Returns kExitDone, the exit code of the first failure, or
// kExitBadArguments (nothing analyzed) when two recordings would write the same file or one
// would replace another recording. A summary line ends the standard error.
int runEach(const Options& options, bool showProgress, Language language);

} // namespace tavo::cli
