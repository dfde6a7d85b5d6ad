#pragma once
// The names assistive tools read for the window's controls that show no words of their own:
// the lamps and the scroll bars (Japanese; the English table translates them). Buttons with a
// caption are named by it, and arrow buttons by their help text.

#include <QString>

#include <string>

namespace tavo::ui {

// The Japanese name of control base(index), or an empty string for one this table does not
// name.
QString controlName(const std::string& base, int index);

} // namespace tavo::ui
