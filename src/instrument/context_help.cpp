/*
 * Shows a control's help text through the host on a right-button press and hides it on any
 * release.
 */
#include "help/help_text.h"
#include "instrument/analyzer.h"

namespace tavo {

void Analyzer::help_mousedown(const std::string& control, int index, int button) {
    constexpr int kRightButton = 2;
    if (button != kRightButton) return;
    if (const auto text = helptext(panel, control, index)) host().showHelp(*text);
}

void Analyzer::help_mouseup() {
    host().hideHelp();
}

} // namespace tavo
