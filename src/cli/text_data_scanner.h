#pragma once
// The text data format as the batch program reads it: the window's fields (commas and line
// ends separate them, blanks split a field into several numbers, "//" opens a comment, any
// other word is descriptive text), the first number the sampling frequency, then the samples.
// Descriptive text may stand before the first sample. From the first sample on every line is
// checked before its samples are handed out: a field that is no number (a word, "nan", "inf",
// an empty field) and a line whose count of values differs from the first sample line's (a
// decimal comma splits one value in two) make the line bad. A bad line ends the reading with
// its line number, or, when bad lines are skipped, is dropped whole; a single field is never
// dropped, so the samples keep their places and ChA/ChB pairs stay paired.

#include "files/text_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::cli {

class TextDataScanner {
  public:
    enum class Trouble { None, NotNumber, EmptyField, TooLarge, CountDiffers, OddCount };
    struct BadLine {
        Trouble trouble = Trouble::None;
        std::int64_t line = 0;
        std::string field;         // NotNumber, TooLarge: the beginning of the field
        std::int64_t values = 0;   // CountDiffers, OddCount: values on the line
        std::int64_t expected = 0; // CountDiffers: values on the first sample line
    };

    // pairs: the samples alternate ChA, ChB. skipBad: drop bad lines instead of stopping.
    TextDataScanner(bool pairs, bool skipBad);

    // Scans the next piece of the file (cut anywhere) and appends the samples of every line
    // that ended and passed its checks to out. False once the reading stopped at a bad line.
    bool scan(std::string_view piece, std::vector<double>& out);
    // Ends the file: checks and hands out its last line.
    bool finish(std::vector<double>& out);

    bool hasRate() const { return hasRate_; }
    double rate() const { return rate_; }
    // The bad line that stopped the reading (trouble None while all is well).
    const BadLine& stopped() const { return stopped_; }
    // Bad lines dropped so far, and the first of them.
    std::int64_t skipped() const { return skipped_; }
    const BadLine& firstSkipped() const { return firstSkipped_; }
    // Values on the first good sample line (every line read holds as many); 0 before it.
    std::int64_t valuesPerLine() const { return perLine_; }

    // Values of one line held back for its check; past them a line's samples are handed out
    // as they are read (a bad rest of the line then still stops the reading). Lines are held
    // whole when bad lines are skipped.
    static constexpr std::size_t kHeldValues = 1u << 16;
    // The longest beginning of a bad field quoted in the message.
    static constexpr std::size_t kQuoted = 40;

  private:
    enum class Raw : std::uint8_t { Lead, Plain, Quoted, QuoteSeen, AfterQuote };

    void content(std::string_view run);
    void endToken();
    // Ends the field; byComma: a comma ended it (not a line end).
    void endField(bool byComma);
    void resetField();
    // The field's numbers so far become samples (the first number of all the frequency).
    void commitField();
    bool endLine(std::vector<double>& out);
    void markBad(Trouble trouble, std::string_view field = {});
    void release(std::vector<double>& out, std::size_t count);

    bool pairs_, skipBad_;
    Raw raw_ = Raw::Lead;
    bool lastCr_ = false;
    bool stoppedNow_ = false;
    std::int64_t line_ = 1;

    bool hasRate_ = false;
    double rate_ = 0;
    std::int64_t rateLine_ = 0;
    bool samplesStarted_ = false; // a sample has been read (this line or before)
    std::int64_t perLine_ = 0;    // values on the first good sample line; 0 before it

    // The line being read.
    std::vector<double> held_;    // its samples not yet handed out
    std::int64_t lineValues_ = 0; // its samples in all
    bool afterComma_ = false;     // the last separator on it was a comma
    bool streaming_ = false;      // its samples are handed out as read
    BadLine lineBad_;             // the first trouble met on it

    // The field being read.
    bool committed_ = false; // its numbers count as samples as they are read
    bool fieldContent_ = false;
    bool fieldQuoted_ = false;
    bool fieldComment_ = false;
    bool fieldWord_ = false;     // a token that is no number
    bool fieldTooLarge_ = false; // a number beyond the double range
    std::size_t fieldStart_ = 0; // where its numbers start in held_
    std::int64_t fieldNumbers_ = 0;
    std::string fieldText_; // its first kQuoted characters
    bool inToken_ = false;
    DecimalReader token_;

    BadLine stopped_, firstSkipped_;
    std::int64_t skipped_ = 0;
};

} // namespace tavo::cli
