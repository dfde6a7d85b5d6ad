#pragma once
// The WAVE header check the input file dialog runs before it closes (the reader itself is
// Analyzer::readwave).

#include <string>

namespace tavo {

class Host;

// Accepts the sound file at path for layout code (10, 11, 12 or 15): a WAVE file of 8- or
// 16-bit PCM, or any other file libsndfile reads (wider PCM, float, FLAC, AIFF…); mono, or
// stereo for code 15 only. On refusal shows its message (title "ファイルの選択"): a damaged
// WAVE file is invalid, a format nothing reads is not supported, more than two channels are
// refused.
bool checkwave(Host& host, const std::string& path, int code);

} // namespace tavo
