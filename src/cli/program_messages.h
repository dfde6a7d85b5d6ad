#pragma once
// The messages tavo-analyze prints on the standard error. The readers speak as the window
// does: the file name, a line break and a Japanese text (or "Error " and a file error
// number). The program prints each as one line, "tavo-analyze: NAME: text", in Japanese under
// a Japanese locale and in English otherwise.

#include "core/language.h"

#include <string>

namespace tavo::cli {

using tavo::Language;

// Japanese when the messages' locale (LC_ALL, else LC_MESSAGES, else LANG) is a Japanese one.
Language languageFromEnvironment();

// The program's own texts beyond the readers' (Japanese; their English forms are in the one
// table of English forms, translations/tavo_en.tsv).
namespace clitext {
inline constexpr const char* kNotNumber = "%1行目: 「%2」は数値ではありません";
inline constexpr const char* kEmptyField = "%1行目: 空の欄があります";
inline constexpr const char* kCountDiffers =
    "%1行目: 値が%2個あります (それまでの行は%3個; 小数点がコンマ?)";
inline constexpr const char* kOddCount = "%1行目: 値が%2個で、ChA, ChBの組になりません";
inline constexpr const char* kSkipHint = "--skip-bad でこのような行を飛ばせます";
inline constexpr const char* kSkipped = "%1行を飛ばしました (最初は%2行目)";
inline constexpr const char* kAllowShortHint = "--allow-short で残っている点を解析できます";
inline constexpr const char* kPairsReadAsOne =
    "どの行も値が2個です。1チャンネルとして値の順に読みました (--columns 2 で"
    "ChA, ChBの組として読みます。ウィンドウはこのファイルを組として開きます)";
inline constexpr const char* kUtf16 = "UTF-16のテキストです。UTF-8で保存して下さい";
inline constexpr const char* kUtf32 = "UTF-32のテキストです。UTF-8で保存して下さい";
inline constexpr const char* kBinary = "テキストでもWAVEでもないファイルです";
inline constexpr const char* kPipeTooLong =
    "パイプや装置からのサウンドファイルは%1バイトまでです。ファイルに保存して指定して下さい";
inline constexpr const char* kStandardInput = "標準入力";
inline constexpr const char* kStandardOutput = "標準出力";
} // namespace clitext

// Puts args into the %1, %2, ... places of pattern.
std::string fillIn(const std::string& pattern, std::initializer_list<std::string> args);

// The text in the language: Japanese texts as they are, or their English forms from the table
// of English forms (a text of several lines as one sentence where the table has it so, else
// line by line). Lines of a longer text are joined by "; ".
std::string textIn(const std::string& japanese, Language language);

// A reader's message (NAME, a line break, the text) as one line, "NAME: text".
std::string readerLine(const std::string& readerMessage, Language language);

// A reader's message (NAME, a line break, the text) as the line printed, without its line
// end: "tavo-analyze: NAME: text".
std::string programMessage(const std::string& readerMessage, Language language);

// How a message names an input or output: "-" is the standard input or output, any other
// name is shown quoted as `ls` quotes it where it holds anything but plain characters.
std::string shownInputName(const std::string& name, Language language);
std::string shownOutputName(const std::string& name, Language language);

} // namespace tavo::cli
