#pragma once
// What a screen shows, in words for assistive tools: its function and view, then the ranges
// of its axes as the screen's labels give them.

#include "core/panel.h"

#include <string>

namespace tavo {

// Screen s (0 lower, 1 upper): "SPEC ChA MAG", "縦軸 -80 ～ 20 dB", "横軸 500Hz まで" and, while
// the search cursor reads it, the cursor's reading, one per line (the window's language
// follows line by line).
std::string screenDescription(const Panel& p, int s);

} // namespace tavo
