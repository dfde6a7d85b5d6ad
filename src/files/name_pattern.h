#pragma once
// File-name patterns of the file lists: "*.txt;*.csv" with "*" and "?", matched without
// regard to case, so "DATA.WAV" is a WAVE file too.

#include <string_view>

namespace tavo {

// True when name matches one of the ";"-separated patterns.
bool matchesPattern(std::string_view name, std::string_view patterns);

} // namespace tavo
