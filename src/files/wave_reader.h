#pragma once
// The WAVE header check the input file dialog runs before it closes (the reader itself is
// Analyzer::readwave).

#include <string>

namespace tavo {

class Host;

// Accepts the WAVE file at path for layout code (10, 11, 12 or 15): PCM, 8 or 16 bits, mono,
// or stereo for code 15 only. On refusal shows its message (title "ファイルの選択").
bool checkwave(Host& host, const std::string& path, int code);

} // namespace tavo
