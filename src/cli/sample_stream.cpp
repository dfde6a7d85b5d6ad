#include "cli/sample_stream.h"

#include "cli/text_stream.h"
#include "cli/wave_stream.h"

#include <cctype>

namespace tavo::cli {

FileKind kindOfName(const std::string& path) {
    if (path.size() < 4) return FileKind::Text;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav" ? FileKind::Wave : FileKind::Text;
}

std::unique_ptr<SampleStream> openSampleStream(const std::string& path, FileKind kind, bool pairs,
                                               std::string& message) {
    if (kind == FileKind::Wave) {
        auto wave = std::make_unique<WaveStream>(path);
        if (!wave->ok()) {
            message = wave->failure();
            return nullptr;
        }
        return wave;
    }
    auto text = std::make_unique<TextStream>(path, pairs);
    if (!text->ok()) {
        message = text->failure();
        return nullptr;
    }
    return text;
}

} // namespace tavo::cli
