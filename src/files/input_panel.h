#pragma once
// Enabling the input panel's generator and file controls, shared by the input sources.

#include "core/panel.h"

namespace tavo {

// Enables or disables every control of both generators.
void enableGenerators(Panel& p, bool on);
// Enables or disables the file frame with its labels, address bar and SELECT.
void enableFilePanel(Panel& p, bool on);

} // namespace tavo
