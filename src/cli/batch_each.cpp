#include "cli/batch_each.h"

#include "cli/batch_run.h"
#include "cli/saved_outputs.h"
#include "files/folder_listing.h"
#include "files/sound_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace tavo::cli {

namespace {

bool isFolder(const std::string& name) {
    struct stat st {};
    return name != "-" && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void say(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// A message when two recordings would write one file, or one would replace a recording;
// empty when none would. Names are compared once each, as a folder may hold many recordings.
std::string clash(const Options& o, const std::vector<std::string>& recordings) {
    namespace fs = std::filesystem;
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
            if (::stat(path.c_str(), &st) == 0) {
                const auto input = inputs.find({st.st_dev, st.st_ino});
                if (input != inputs.end())
                    return "tavo-analyze: " + in + " would write " + path +
                           ", which is the input " + input->second +
                           ": writing it would destroy the input";
            }
            std::error_code ec;
            const std::string place = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
            const auto [at, added] = planned.emplace(ec ? path : place, in);
            if (!added)
                return "tavo-analyze: " + at->second + " and " + in + " would both write " + path +
                       ": rename one, or analyze them into different folders";
        }
    return {};
}

} // namespace

std::vector<std::string> recordingsIn(const std::string& folder) {
    const FolderListing listing = listFolder(folder, "*.wav;*.txt;*.dat;" + soundFilePatterns());
    std::vector<std::string> names = listing.files;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (std::string& name : names) name = prefix + name;
    return names;
}

int runEach(const Options& o, bool showProgress, Language language) {
    // A folder that holds no recording fails on its own, as a bad file does.
    std::vector<std::string> recordings, empty;
    for (const std::string& name : o.each) {
        if (!isFolder(name)) {
            recordings.push_back(name);
            continue;
        }
        const std::vector<std::string> inside = recordingsIn(name);
        if (inside.empty()) empty.push_back(name);
        recordings.insert(recordings.end(), inside.begin(), inside.end());
    }
    if (const std::string why = clash(o, recordings); !why.empty()) {
        say(why);
        return kExitBadArguments;
    }

    int code = kExitDone;
    std::vector<std::string> failed;
    for (const std::string& folder : empty) {
        say("tavo-analyze: " + shownInputName(folder, language) +
            ": no recordings in this folder (*.wav, *.txt, *.dat or another sound file)");
        failed.push_back(folder);
        code = kExitInput;
    }
    for (const std::string& recording : recordings) {
        Options one = o;
        one.each.clear();
        one.input = recording;
        one.input2.clear();
        const int done = runBatch(one, showProgress, language);
        if (done != kExitDone) {
            failed.push_back(recording);
            if (code == kExitDone) code = done;
        }
    }

    std::string summary =
        "tavo-analyze: " + std::to_string(recordings.size() + empty.size() - failed.size()) +
        " of " + std::to_string(recordings.size() + empty.size()) + " recordings analyzed into " +
        o.outDir;
    for (std::size_t i = 0; i < failed.size(); ++i)
        summary += (i == 0 ? "; failed: " : ", ") + shownInputName(failed[i], language);
    say(summary);
    return code;
}

} // namespace tavo::cli
