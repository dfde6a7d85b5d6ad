#pragma once
// Descriptive text of a data file as the labels show it.

#include <string>
#include <string_view>

namespace tavo {

// True when bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);
// Bytes of a data file as UTF-8: UTF-8 text unchanged; otherwise read as Shift_JIS (CP932),
// the code page such files were written in; failing that, byte by byte as Latin-1, so that
// every text shows as something readable.
std::string displayText(std::string_view bytes);
// The same for the beginning of a longer text: a character cut in two at its end is dropped.
std::string displayTextPrefix(std::string_view bytes);

} // namespace tavo
