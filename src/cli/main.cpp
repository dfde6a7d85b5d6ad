// tavo-analyze: batch analysis of whole recordings with the analyzer's own analysis.
#include "cli/batch_each.h"
#include "cli/batch_run.h"
#include "cli/cli_options.h"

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
        const bool progress = ::isatty(STDERR_FILENO) == 1;
        const Language language = languageFromEnvironment();
        return options.each.empty() ? runBatch(options, progress, language)
                                    : runEach(options, progress, language);
    } catch (const std::bad_alloc&) {
        std::fputs("tavo-analyze: out of memory\n", stderr);
        return kExitInput;
    }
}
