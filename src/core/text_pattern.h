#pragma once
// Texts with numbered pieces: "%1", "%2", … in a message stand for what is filled in.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavo {

// The pattern with %1, %2, … (each at its first place) replaced by the pieces in their order;
// a mark the pattern does not hold is skipped.
std::string filledPattern(std::string_view pattern, std::initializer_list<std::string> pieces);

} // namespace tavo
