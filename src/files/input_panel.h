#pragma once
// Enabling the input panel's generator and file controls, shared by the input sources.

#include "core/panel.h"

#include <string_view>

namespace tavo {

// Enables or disables every control of both generators.
void enableGenerators(Panel& p, bool on);
// Enables or disables the file frame with its labels, address bar and SELECT.
void enableFilePanel(Panel& p, bool on);
// Sets the input panel for the source "gene", "file" or "live": the one running timer, the
// lit source button, which panels take input, and the frame-time bars (a file or a device
// fixes the frame duration).
void showSource(Panel& p, std::string_view source);

} // namespace tavo
