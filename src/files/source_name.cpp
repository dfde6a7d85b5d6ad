// The source as the window's title names it.
#include "core/analyzer.h"
#include "files/recent_files.h"
#include "live/audio_input.h"

namespace tavo {

std::string Analyzer::sourcename() const {
    if (source == "live") return liveinput ? liveinput->deviceName() : std::string();
    if (source != "file" || nofile) return {};
    return fileNames(loadedfiles);
}

} // namespace tavo
