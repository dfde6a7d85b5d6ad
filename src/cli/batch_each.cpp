/*
 * Expands the names given to --each into one list of recordings, with each folder replaced by its
 * sorted recordings, and collects folders that hold none and links that lead nowhere. The whole
 * list is checked for output clashes before any recording is analyzed, so a clash writes nothing.
 * Each recording then goes through runBatch on its own copy of the options, failures are gathered,
 * and one summary line closes the run.
 */
#include "cli/batch_each.h"

#include "cli/batch_run.h"
#include "cli/saved_outputs.h"
#include "files/file_error.h"
#include "files/folder_listing.h"
#include "files/name_pattern.h"
#include "files/shell_quoted.h"
#include "files/sound_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace tavo::cli {

namespace {

// "-" is never a folder; stat follows links, so a link to a folder counts as a folder.
bool isFolder(const std::string& name) {
    struct stat st {};
    return name != "-" && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names a folder's recordings have.
std::string recordingPatterns() {
    return "*.wav;*.txt;*.dat;" + soundFilePatterns();
}

void say(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// A message when two recordings would write one file, or one would replace a recording;
// empty when none would. Names are compared once each, as a folder may hold many recordings.
std::string clash(const Options& o, const std::vector<std::string>& recordings) {
    namespace fs = std::filesystem;
    // Inputs are keyed by device and inode, so an output spelled differently from the input, or
    // reached through a link, is still recognised as that input. Only existing regular files are
    // keyed.
    std::map<std::pair<dev_t, ino_t>, std::string> inputs;
    for (const std::string& in : recordings) {
        struct stat st {};
        if (in != "-" && ::stat(in.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            inputs.emplace(std::pair{st.st_dev, st.st_ino}, in);
    }
    std::map<std::string, std::string> planned; // the place of each output, and its recording
    for (const std::string& in : recordings)
        for (const OutputChoice& choice : o.outputs) {
            const std::string path = outputPath(o, in, choice);
            struct stat st {};
            // Only an output that already exists can be the same file as an input.
            if (::stat(path.c_str(), &st) == 0) {
                const auto input = inputs.find({st.st_dev, st.st_ino});
                if (input != inputs.end())
                    return "tavo-analyze: " + shellQuoted(in) + " would write " +
                           shellQuoted(path) + ", which is the input " +
                           shellQuoted(input->second) + ": writing it would destroy the input";
            }
            std::error_code ec;
            // weakly_canonical also works when the output does not exist yet, so "out/a.csv" and
            // "./out/../out/a.csv" get one key; if it fails, the raw path is the key.
            const std::string place = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
            // emplace adds nothing when the key is already planned, and at->second then names the
            // recording that claimed it first.
            const auto [at, added] = planned.emplace(ec ? path : place, in);
            if (!added)
                return "tavo-analyze: " + shellQuoted(at->second) + " and " + shellQuoted(in) +
                       " would both write " + shellQuoted(path) +
                       ": rename one, or analyze them into different folders";
        }
    return {};
}

} // namespace

std::vector<std::string> recordingsIn(const std::string& folder) {
    const FolderListing listing = listFolder(folder, recordingPatterns());
    std::vector<std::string> names = listing.files;
    std::sort(names.begin(), names.end());
    // Sorting first lets unique drop any name that the listing gave twice.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Example: "rec" and "rec/" both give "rec/a.wav".
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (std::string& name : names) name = prefix + name;
    return names;
}

std::vector<BrokenLink> brokenLinksIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<BrokenLink> links;
    const std::string patterns = recordingPatterns();
    std::error_code ec;
    // An error opening or advancing the folder ends the loop and keeps the links already found.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // is_symlink does not follow the link, but the stat below does, so it fails only for a
        // link that is dangling or part of a loop, and errno says which.
        if (name.empty() || name[0] == '.' || !it->is_symlink(typeError) ||
            !matchesPattern(name, patterns))
            continue;
        const std::string path = (folder.back() == '/' ? folder : folder + "/") + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) links.push_back({path, errno});
    }
    std::sort(links.begin(), links.end(),
              [](const BrokenLink& x, const BrokenLink& y) { return x.path < y.path; });
    return links;
}

int runEach(const Options& o, bool showProgress, Language language) {
    // A folder that holds no recording fails on its own, as a bad file does.
    std::vector<std::string> recordings, empty;
    std::vector<BrokenLink> broken;
    for (const std::string& name : o.each) {
        if (!isFolder(name)) {
            recordings.push_back(name);
            continue;
        }
        const std::vector<std::string> inside = recordingsIn(name);
        if (inside.empty()) empty.push_back(name);
        recordings.insert(recordings.end(), inside.begin(), inside.end());
        for (const BrokenLink& link : brokenLinksIn(name)) broken.push_back(link);
    }
    // All recordings are checked together before any analysis, so a clash leaves every output
    // untouched.
    if (const std::string why = clash(o, recordings); !why.empty()) {
        say(why);
        return kExitBadArguments;
    }

    // Links that lead to no recording are named, not analyzed; the others go on.
    for (const BrokenLink& link : broken) {
        const std::string why =
            link.error == ENOENT ? "a link to a file that does not exist"
            : link.error == ELOOP
                ? "a loop of links that leads to no file"
                : textIn("Error " + std::to_string(fileErrorCode(link.error, link.path)), language);
        say("tavo-analyze: " + shellQuoted(link.path) + ": " + why + "; skipped");
    }

    int code = kExitDone;
    std::vector<std::string> failed;
    for (const std::string& folder : empty) {
        say("tavo-analyze: " + shownInputName(folder, language) +
            ": no recordings in this folder (*.wav, *.txt, *.dat or another sound file)");
        failed.push_back(folder);
        // An empty folder counts as a failed recording, and its code comes first.
        code = kExitInput;
    }
    for (const std::string& recording : recordings) {
        // A copy with each cleared, one input and no input2 makes runBatch analyze just this
        // recording, feeding both channels.
        Options one = o;
        one.each.clear();
        one.input = recording;
        one.input2.clear();
        const int done = runBatch(one, showProgress, language);
        if (done != kExitDone) {
            failed.push_back(recording);
            // Only the first failure's code is kept; later failures only add names.
            if (code == kExitDone) code = done;
        }
    }

    // Example: 3 recordings, 1 empty folder and 1 failed recording give failed of size 2, so the
    // line reads "2 of 4".
    std::string summary =
        "tavo-analyze: " + std::to_string(recordings.size() + empty.size() - failed.size()) +
        " of " + std::to_string(recordings.size() + empty.size()) + " recordings analyzed into " +
        shellQuoted(o.outDir);
    for (std::size_t i = 0; i < failed.size(); ++i)
        summary += (i == 0 ? "; failed: " : ", ") + shownInputName(failed[i], language);
    say(summary);
    return code;
}

} // namespace tavo::cli
