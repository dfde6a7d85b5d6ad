// Placeholders until the inverse transform and the frame writer land.
#include "core/analyzer.h"

namespace tavo {
void Analyzer::cmdifft_click() {}
void Analyzer::cmdsave_click() {}
} // namespace tavo
