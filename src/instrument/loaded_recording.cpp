#include "instrument/loaded_recording.h"

#include "analysis/window_shapes.h"
#include "files/whole_recording.h"
#include "instrument/analyzer.h"

namespace tavo {

bool recordingLoaded(const Analyzer& a) {
    return a.source == "file" && a.fileusable() && a.filefs > 0;
}

std::string spectraUnit(const Analyzer& a) {
    return a.unitval == 1 ? "V" : "U";
}

std::unique_ptr<RecordingSpectrogram>
loadedRecordingSpectrogram(Analyzer& a, SpectrogramSignal signal, int columns) {
    if (!recordingLoaded(a)) return nullptr;
    RecordingSpectrogram::Frames frames;
    frames.points = a.filewhole ? a.filewhole->points() : std::int64_t{a.filelast} + 1;
    frames.rate = a.filefs;
    frames.n = a.npoint;
    frames.nline = a.nline;
    const double* w = a.wintab.column(a.winidx);
    frames.window.assign(w, w + a.npoint);
    // Amplitude correction, as the analyzed frames have it.
    const double gain = coherentGain(w, static_cast<std::size_t>(a.npoint));
    if (a.ampcorr && gain > 0)
        for (double& v : frames.window) v /= gain;
    frames.divisor = a.unitval;
    // The recording is read at the moment of each step, so it is the one loaded then.
    auto read = [&a](std::int64_t start, std::int64_t n, double* x, double* y) {
        return a.fileframe(start, n, x, y);
    };
    return std::make_unique<RecordingSpectrogram>(read, std::move(frames), signal, columns);
}

} // namespace tavo
