// The source as the window's title names it.
#include "files/recent_files.h"
#include "instrument/analyzer.h"
#include "live/audio_input.h"

namespace tavo {

std::string Analyzer::sourcename() const {
    if (source == "live") {
        if (!liveinput) return {};
        // Which of the device's channels feed ChA and ChB is part of what is measured.
        const std::string map = liveinput->channelMap();
        return map.empty() ? liveinput->deviceName() : liveinput->deviceName() + " " + map;
    }
    if (source != "file" || nofile) return {};
    return fileNames(loadedfiles);
}

} // namespace tavo
