#pragma once
// English forms of the program's Japanese texts, from a table of lines "Japanese<TAB>English"
// ("#" starts a comment). "%1" … "%9" in a Japanese text stand for a piece of the line (a
// channel name, a line number) that the English text carries over. A Japanese text may hold
// "\n" (backslash, n) for a line break: such an entry is a message of several lines that reads
// as one sentence on one line, for the faces that print a message on one line.
//
// The window, tavo-analyze and Python all read the one table built into the program
// (translations/tavo_en.tsv).

#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class TextTable {
  public:
    explicit TextTable(std::string_view tableText);

    // One line in English; false (and english the line itself) when no entry matches it.
    // Whole texts match first, then the patterns with the most fixed text, so the longest
    // match wins ("数値が大きすぎます (%1行目)" before a shorter one).
    bool translateLine(std::string_view line, std::string& english) const;
    // Each line of text in English; a line with no entry stays as it is.
    std::string translate(std::string_view text) const;
    // A text of several lines as one line, from an entry written with "\n"; false when none
    // matches the whole text.
    bool translateWhole(std::string_view text, std::string& english) const;
    // The Japanese texts of the table (for checks that every text has an English form).
    std::vector<std::string> japaneseTexts() const;

  private:
    struct Entry {
        std::string japanese, english;
        // The fixed texts around the pieces carried over (one more than the pieces), and each
        // piece's number in the order the pieces stand.
        std::vector<std::string> fixed;
        std::vector<int> pieces;
        bool pattern = false;
        std::size_t fixedLength() const;
    };
    static bool match(const Entry& e, std::string_view text, std::string& english);

    std::vector<Entry> entries_; // single lines
    std::vector<Entry> wholes_;  // texts of several lines
};

// The table built into the program.
const TextTable& englishTexts();

} // namespace tavo
