#pragma once
// A string of bytes as a JSON string literal: quotes, backslashes and control characters
// escaped, and, since JSON text is UTF-8 and a file name need not be, every byte that does not
// belong to a well-formed UTF-8 sequence replaced by U+FFFD.

#include <string>
#include <string_view>

namespace tavo::cli {

// "text" with the escapes JSON needs.
std::string jsonString(std::string_view bytes);

} // namespace tavo::cli
