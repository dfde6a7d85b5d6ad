#pragma once
// The spectrogram of the recording the analyzer has loaded, framed as the analyzer frames it:
// its N and lines, the chosen window and the unit's value.

#include "measure/recording_spectrogram.h"

#include <memory>
#include <string>

namespace tavo {

class Analyzer;

// Whether the analyzer's source is a loaded recording a spectrogram can be drawn from.
bool recordingLoaded(const Analyzer& a);
// The unit of the analyzer's spectra as the screens name it: "V", or "U" for a normalizing
// unit.
std::string spectraUnit(const Analyzer& a);

// Null when the analyzer has no loaded recording (the source is not a usable file). The
// spectrogram reads through a, which must outlive it and keep the recording meanwhile.
std::unique_ptr<RecordingSpectrogram>
loadedRecordingSpectrogram(Analyzer& a, SpectrogramSignal signal, int columns);

} // namespace tavo
