#pragma once
// The right-click help texts of the window's controls.

#include "core/panel.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The help text of control `control` (its name, e.g. "cmdgs") with array index `index`
// (ignored for single controls), built from the panel's current frame captions; nullopt for a
// control that has no help.
std::optional<std::string> helptext(const Panel& panel, std::string_view control, int index);

} // namespace tavo
