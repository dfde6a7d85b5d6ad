#pragma once
// The frame writer: the SAVE button, saveframe and framerows live on the Analyzer (declared
// in instrument/analyzer.h); this header holds the view of a screen's buffers they write from.

#include "files/frame_rows.h"

#include <string>

namespace tavo {

class Analyzer;

// The view of screen s's analysis buffers that its saved file is written from.
FrameData screenFrameData(const Analyzer& a, int s);

} // namespace tavo
