/*
 * Streams samples out of a text data file. The constructor scans pieces until the scanner knows
 * the sampling frequency, and read() pulls further pieces only when pending_ runs short.
 * scanMore() reads one 64 KiB chunk, strips a leading UTF-8 byte order mark from the first one,
 * and lets the scanner append checked samples to pending_. head_ counts the samples already handed
 * out. A read error or a bad line sets failure_, after which ok() is false and nothing more is
 * scanned.
 */
#include "cli/text_stream.h"

#include "cli/program_messages.h"
#include "files/file_messages.h"

#include <algorithm>

namespace tavo::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TextStream::TextStream(std::unique_ptr<InputBytes> bytes, const std::string& name, bool pairs,
                       bool skipBad)
    : name_(name), pairs_(pairs), bytes_(std::move(bytes)), scanner_(pairs, skipBad),
      chunk_(kChunk) {
    // The loop stops once the frequency is known, so only the pieces up to it are read here. A
    // failure or an empty file also ends it, leaving hasRate() false.
    while (!scanner_.hasRate() && scanMore()) {
    }
}

void TextStream::failAt(const TextDataScanner::BadLine& bad) {
    using T = TextDataScanner::Trouble;
    const std::string line = std::to_string(bad.line);
    std::string text;
    switch (bad.trouble) {
    // Nothing stopped the reading, so failure_ stays empty and ok() stays true.
    case T::None:
        return;
    // This message puts the line number in parentheses and, unlike the others, adds no hint about
    // skipping.
    case T::TooLarge:
        failure_ = name_ + "\n" + filetext::kNumberTooLarge + " (" + line + "行目)";
        return;
    case T::NotNumber:
        text = fillIn(clitext::kNotNumber, {line, bad.field});
        break;
    case T::EmptyField:
        text = fillIn(clitext::kEmptyField, {line});
        break;
    case T::CountDiffers:
        text = fillIn(clitext::kCountDiffers,
                      {line, std::to_string(bad.values), std::to_string(bad.expected)});
        break;
    case T::OddCount:
        text = fillIn(clitext::kOddCount, {line, std::to_string(bad.values)});
        break;
    }
    failure_ = name_ + "\n" + text + "\n" + clitext::kSkipHint;
}

bool TextStream::scanMore() {
    if (atEnd_ || !ok()) return false;
    // Numbers already handed out are dropped before the piece is scanned.
    if (head_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    const std::size_t got = bytes_->read(chunk_.data(), chunk_.size());
    if (bytes_->error() != 0) {
        failure_ = name_ + "\nError " + std::to_string(bytes_->error());
        return false;
    }
    std::string_view piece(chunk_.data(), got);
    if (first_) {
        // The whole mark is in the first piece: it is the file's first bytes read at once.
        first_ = false;
        if (piece.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            piece.remove_prefix(kByteOrderMark.size());
    }
    // A read of zero bytes marks the end: finish() checks and hands out the last line, which may
    // have no line break.
    const bool going =
        got == 0 ? (atEnd_ = true, scanner_.finish(pending_)) : scanner_.scan(piece, pending_);
    if (!going) {
        failAt(scanner_.stopped());
        return false;
    }
    // At the end this is true only while unread numbers remain, so read() drains pending_ before
    // it stops.
    return !atEnd_ || available() > 0;
}

std::size_t TextStream::read(double* a, double* b, std::size_t n) {
    const std::size_t per = pairs_ ? 2 : 1;
    std::size_t got = 0;
    while (got < n) {
        if (available() < per && !scanMore()) break;
        // A piece may end inside a line and add no numbers; the loop then reads another piece.
        if (available() < per) continue;
        // Only whole points are taken. With pairs and 7 numbers pending, take is 3, and the
        // seventh number waits for its ChB.
        const std::size_t take = std::min(n - got, available() / per);
        const double* p = pending_.data() + head_;
        if (pairs_) {
            for (std::size_t i = 0; i < take; ++i) {
                a[got + i] = p[2 * i];
                b[got + i] = p[2 * i + 1];
            }
        } else {
            std::copy(p, p + take, a + got);
        }
        head_ += take * per;
        got += take;
    }
    // A failure met during this call returns 0, even for points already copied.
    return ok() ? got : 0;
}

std::string TextStream::notice() const {
    std::string text;
    if (scanner_.skipped() != 0)
        text = fillIn(clitext::kSkipped, {std::to_string(scanner_.skipped()),
                                          std::to_string(scanner_.firstSkipped().line)});
    // Lines of two values are the pairs' own form: the layout taken is said, and the other
    // offered.
    if (!pairs_ && scanner_.valuesPerLine() == 2)
        text += (text.empty() ? "" : "\n") + std::string(clitext::kPairsReadAsOne);
    // Both messages sit under the file name, one per line; with neither, the result is empty.
    return text.empty() ? text : name_ + "\n" + text;
}

double TextStream::progress() const {
    const std::uint64_t size = bytes_->size();
    // This is the share of bytes consumed, capped at 1; it is 0 when the size is 0.
    return size > 0
               ? std::min(1.0, static_cast<double>(bytes_->consumed()) / static_cast<double>(size))
               : 0;
}

} // namespace tavo::cli
