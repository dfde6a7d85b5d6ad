#pragma once
// One run of tavo-analyze over one recording (or pair): read it, analyze every frame, average,
// and write the result as a saved-frame CSV, .npz or JSON, one file per output with
// --out-dir (and the screen picture as a PNG).

#include "cli/cli_options.h"
#include "cli/program_messages.h"

namespace tavo::cli {

// Runs the analysis the options ask for; returns the exit code (kExitDone, kExitInput or
// kExitOutput; kExitBadArguments when the names or the inputs' rates do not go together).
// Messages go to the standard error in language, the CSV to its file or the standard output;
// the progress bar shows when showProgress is true.
int runBatch(const Options& options, bool showProgress, Language language);

} // namespace tavo::cli
