#pragma once
// What a data file holds, judged from its first bytes as the window judges a file named on
// its command line: a RIFF file (or one named *.wav) is a WAVE file, as is any other sound
// file libsndfile reads (by its opening tag or its name: FLAC, AIFF, 8SVX, NIST…); anything
// else is text, unless its bytes say it is text in a wide encoding or no text at all.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tavo {

enum class ContentKind { Wave, Text, Utf16Text, Utf32Text, Binary };

// How many leading bytes contentKind wants to see (fewer for a shorter file).
inline constexpr std::size_t kContentHeadBytes = 64 * 1024;

// True when head opens with the RIFF tag.
bool startsAsRiff(std::span<const std::uint8_t> head);
// True when the name ends in ".wav", in any case.
bool namedWave(const std::string& name);
// The kind of a file whose first bytes are head (all of it when shorter than
// kContentHeadBytes) and whose name is name.
ContentKind contentKind(std::span<const std::uint8_t> head, const std::string& name);

} // namespace tavo
