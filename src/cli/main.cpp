// tavo-analyze: batch analysis of whole recordings with the analyzer's own analysis.
#include "cli/batch_each.h"
#include "cli/batch_run.h"
#include "cli/cli_options.h"
#include "files/unfinished_saves.h"

#include <cstdio>
#include <exception>
#include <new>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace tavo::cli;
    Options options;
    const ParseOutcome parsed = parseOptions(argc, argv, options);
    if (!parsed.run) {
        std::fputs(parsed.text.c_str(), parsed.code == kExitDone ? stdout : stderr);
        return parsed.code;
    }
    try {
        // A save an earlier run did not live to finish is undone before anything is written.
        for (const tavo::RecoveredSave& r :
             tavo::recoverUnfinishedSaves(tavo::unfinishedSavesFolder()))
            std::fprintf(stderr, "tavo-analyze: %s\n", tavo::recoveredSaveText(r).c_str());
        const bool progress = ::isatty(STDERR_FILENO) == 1;
        const Language language = languageFromEnvironment();
        return options.each.empty() ? runBatch(options, progress, language)
                                    : runEach(options, progress, language);
    } catch (const std::bad_alloc&) {
        std::fputs("tavo-analyze: out of memory\n", stderr);
        return kExitInput;
    }
}
