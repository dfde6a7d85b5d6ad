// Placeholders until the inverse transform and the frame writer land.
#include "core/analyzer.h"

namespace tavo {
void Analyzer::help_mousedown(const std::string&, int, int) {}
void Analyzer::help_mouseup() {}
} // namespace tavo
