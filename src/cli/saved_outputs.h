#pragma once
// The saved frame's outputs of one pass: each output formed in turn from the same averaged
// spectra, headed by the labels the window's screen would show, and its bytes in the chosen
// format.

#include "cli/batch_engine.h"
#include "cli/cli_options.h"
#include "cli/frame_formats.h"
#include "core/screen_labels.h"

#include <string>

namespace tavo::cli {

// The frame choice's saved file is written from; its texts are those of labels, which must
// outlive it.
FrameData outputFrame(BatchEngine& engine, const OutputChoice& choice, ScreenLabels& labels);

// The bytes of frame d (showing choice) in the options' format.
std::string outputBytes(const FrameData& d, const OutputChoice& choice, const Options& o,
                        const FrameFacts& facts);

// Where an output of the recording named input goes in --out-dir.
std::string outputPath(const Options& o, const std::string& input, const OutputChoice& choice);

} // namespace tavo::cli
