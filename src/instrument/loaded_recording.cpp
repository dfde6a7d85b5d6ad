#include "instrument/loaded_recording.h"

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
    // The analyzer's frame, window and correction, through the FFT whatever the screens' method:
    // the same lines to the last digits or so, at a cost an hour's recording can bear.
    FrameSpec& spec = frames.spec;
    spec.n = a.npoint;
    spec.method = Method::Fft;
    spec.window = static_cast<WindowKind>(a.winidx);
    spec.forceLeft = a.panel.hsforceleft.value();
    spec.forceRight = a.panel.hsforceright.value();
    spec.shape = a.winshape;
    spec.beta = a.winbeta;
    spec.amplitudeCorrection = a.ampcorr;
    frames.divisor = a.unitval;
    // The recording is read at the moment of each step, so it is the one loaded then.
    auto read = [&a](std::int64_t start, std::int64_t n, double* x, double* y) {
        return a.fileframe(start, n, x, y);
    };
    return std::make_unique<RecordingSpectrogram>(read, std::move(frames), signal, columns);
}

} // namespace tavo
