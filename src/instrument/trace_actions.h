#pragma once
// What the user does with the reference traces: store what the active screen shows, import a
// saved frame file, export a trace, rename one, and the texts that tell of it. Each action
// changes the analyzer's `references` and redraws the screens when the traces changed.

#include <string>
#include <string_view>

namespace tavo {

class Analyzer;

namespace tracetext {
inline constexpr const char* kTitle = "基準トレース";
// The default name of a stored trace; %1 is the number of its slot.
inline constexpr const char* kDefaultName = "トレース%1";
inline constexpr const char* kFull = "トレースは4本までです。どれかを削除してから保存してください";
inline constexpr const char* kNotSpectral =
    "この画面はトレースにできません (周波数軸の画面だけです)";
inline constexpr const char* kTimeFile = "時間軸のファイルはトレースにできません";
inline constexpr const char* kNyquistFile = "ナイキスト線図のファイルはトレースにできません";
inline constexpr const char* kNotAFrame = "保存したフレームのファイルではありません";
// %1 the value lines found, %2 those the head announces.
inline constexpr const char* kLineCount = "値の行が%1行あります (%2行のはずです)";
// %1 the line of the file.
inline constexpr const char* kBadValue = "%1行目は数値ではありません";
inline constexpr const char* kTooLarge = "ファイルが大きすぎます";
inline constexpr const char* kRenamePrompt = "トレースの名前:";
} // namespace tracetext

// The most bytes a trace file may have: the longest trace with the longest value texts.
inline constexpr long long kMostTraceFileBytes = 2 * 1024 * 1024;

// Stores what the active screen shows into the first free slot, named by namePattern with %1
// replaced by the slot's number (the window passes the pattern in its language). Refused with
// a message when all slots are taken or the screen shows no spectral lines. Returns the slot,
// or −1.
int storeScreenTrace(Analyzer& a, std::string_view namePattern = tracetext::kDefaultName);

// Reads a saved frame file of a frequency-domain screen into the first free slot, named by the
// file's base name. Refused with a message (the file's name, a line break, why) when all slots
// are taken, the file cannot be read, or it is not such a file. Returns the slot, or −1.
int importTraceFile(Analyzer& a, const std::string& path);

// Writes slot's trace to path through the safe writer: a failure leaves any old file as it was
// and asks Retry or Cancel with "Error " and its number, as SAVE does. True when written.
bool exportTraceFile(Analyzer& a, int slot, const std::string& path);

// Shows or hides slot's trace, and draws the screens with it.
void showTrace(Analyzer& a, int slot, bool shown);
// Makes slot's trace the divisor of the live screen (−1: none), and draws the screens.
void differenceTo(Analyzer& a, int slot);
// Frees slot, and draws the screens without its trace.
void removeTrace(Analyzer& a, int slot);

// Asks for a new name of slot's trace; an empty answer keeps the old name with a beep.
// True when renamed.
bool renameTrace(Analyzer& a, int slot);

} // namespace tavo
