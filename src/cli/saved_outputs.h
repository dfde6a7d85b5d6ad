#pragma once
// The saved frame's outputs of one pass: each output shown in turn on the analyzer's lower
// screen over the same averaged spectra, and its bytes in the chosen format.

#include "cli/batch_engine.h"
#include "cli/cli_options.h"
#include "cli/frame_formats.h"
#include "instrument/analyzer.h"

#include <string>

namespace tavo::cli {

// Shows choice on a's lower screen and returns the frame its saved file is written from; the
// frame's texts stay valid until the screen changes again.
FrameData outputFrame(Analyzer& a, BatchEngine& engine, const OutputChoice& choice);

// The bytes of frame d (showing choice) in the options' format.
std::string outputBytes(const FrameData& d, const OutputChoice& choice, const Options& o,
                        const FrameFacts& facts);

// Where an output of the recording named input goes in --out-dir.
std::string outputPath(const Options& o, const std::string& input, const OutputChoice& choice);

} // namespace tavo::cli
