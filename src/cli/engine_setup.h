#pragma once
// The analysis tavo-analyze runs, set up from its options: the frame engine of the options'
// spec, and for the screen picture the analyzer's panel as a user would set it. The Python
// module analyzes through the same engine, so both give the same numbers for the same
// arguments.

#include "cli/batch_engine.h"
#include "cli/cli_options.h"
#include "instrument/analyzer.h"

#include <memory>

namespace tavo::cli {

// Sets the analyzer's panel as a user would for this analysis: N, method, window, the mode
// and view of the lower screen alone, and the timing of a recording sampled at rate.
void setUpAnalyzer(Analyzer& a, const Options& o, double rate);

// Shows mode (dispmode), channel ch and view (0 MAG … 3 IMAG, for SPEC, CRSP, XFER) on the
// lower screen, through the buttons a user would press.
void showOnLowerScreen(Analyzer& a, const std::string& mode, int ch, int view);

// The engine of the options' spec, its result showing the options' screen, for a recording
// sampled at rate.
std::unique_ptr<BatchEngine> makeEngine(const Options& o, double rate);

} // namespace tavo::cli
