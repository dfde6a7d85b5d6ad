#pragma once
// Finding ChB's delay after ChA in what the analyzer's source holds now: the newest samples of
// the live input, the recording from the playback address on, or the generators' frame; and
// the texts that tell the result.

#include "measure/delay_finder.h"

#include <optional>
#include <string>

namespace tavo {

class Analyzer;

// The samples the delay is found in: at most this many of each channel (fewer where the
// source holds fewer: a frame of the generators, a short recording, a fresh live input).
constexpr std::size_t kDelayBlock = 65536;

// ChB's delay after ChA in the source's samples as recorded (before any compensation), or
// nothing when the two do not correlate clearly or the source holds too little.
std::optional<DelayFound> findSourceDelay(Analyzer& a);

namespace delaytext {
inline constexpr const char* kTitle = "遅延";
inline constexpr const char* kLags = "ChBはChAより%1 ms (%2サンプル、%3 m) 遅れています。";
inline constexpr const char* kLeads = "ChBはChAより%1 ms (%2サンプル、%3 m) 進んでいます。";
inline constexpr const char* kInverted = "ChBはChAに対して反転しています。";
inline constexpr const char* kOffer = "この遅延を補正しますか?";
inline constexpr const char* kNone =
    "遅延を測れませんでした: ChAとChBに共通の信号がはっきり見えません。";
} // namespace delaytext

// The message of a delay found: which way, in ms, samples and metres, and the offer to
// compensate it.
std::string delayMessage(const DelayFound& d);

} // namespace tavo
