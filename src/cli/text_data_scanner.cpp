#include "cli/text_data_scanner.h"

#include <algorithm>

namespace tavo::cli {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

TextDataScanner::TextDataScanner(bool pairs, bool skipBad) : pairs_(pairs), skipBad_(skipBad) {}

void TextDataScanner::markBad(Trouble trouble, std::string_view field) {
    if (lineBad_.trouble != Trouble::None) return;
    lineBad_.trouble = trouble;
    lineBad_.line = line_;
    lineBad_.field = std::string(field);
    // Without skipping, or once part of the line has gone out, or on the line that gave the
    // sampling frequency, nothing can be dropped: the reading stops here.
    if (!skipBad_ || streaming_ || !hasRate_ || rateLine_ == line_) {
        stopped_ = lineBad_;
        stoppedNow_ = true;
    }
}

void TextDataScanner::commitField() {
    std::int64_t samples = fieldNumbers_;
    if (!hasRate_) {
        rate_ = held_[fieldStart_];
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(fieldStart_));
        hasRate_ = true;
        rateLine_ = line_;
        --samples;
    }
    lineValues_ += samples;
    if (samples > 0) samplesStarted_ = true;
    committed_ = true;
}

void TextDataScanner::endToken() {
    inToken_ = false;
    double v = 0;
    const NumberParse parsed = token_.finish(v);
    if (parsed == NumberParse::NotNumber) {
        fieldWord_ = true;
        return;
    }
    if (parsed == NumberParse::Overflow) {
        fieldTooLarge_ = true;
        return;
    }
    held_.push_back(v);
    ++fieldNumbers_;
    if (committed_) {
        ++lineValues_;
    } else if (static_cast<std::size_t>(fieldNumbers_) > kHeldValues) {
        // A field this long is numbers: a word at its end could not make it a note any more
        // but only a bad field, so its numbers need not wait for its end.
        commitField();
    }
}

void TextDataScanner::content(std::string_view run) {
    if (!fieldContent_) {
        while (!run.empty() && isBlank(run.front())) run.remove_prefix(1);
        if (run.empty()) return;
        fieldContent_ = true;
    }
    if (fieldText_.size() < kQuoted) {
        fieldText_.append(run.substr(0, kQuoted - fieldText_.size()));
        if (fieldText_.size() >= 2 && fieldText_[0] == '/' && fieldText_[1] == '/')
            fieldComment_ = true;
    }
    // A comment, or a field with a word in it, is known for what it is: the rest is skipped.
    std::size_t p = 0;
    while (!fieldComment_ && !fieldWord_ && p < run.size()) {
        if (isBlank(run[p])) {
            if (inToken_) endToken();
            ++p;
            continue;
        }
        std::size_t q = p;
        while (q < run.size() && !isBlank(run[q])) ++q;
        if (!inToken_) {
            inToken_ = true;
            token_.reset();
        }
        token_.feed(run.substr(p, q - p));
        p = q;
    }
}

void TextDataScanner::resetField() {
    fieldContent_ = fieldComment_ = fieldWord_ = fieldTooLarge_ = fieldQuoted_ = false;
    fieldNumbers_ = 0;
    fieldText_.clear();
    inToken_ = false;
    fieldStart_ = held_.size();
    // Once the samples have begun every field must be numbers: they count at once.
    committed_ = hasRate_ && samplesStarted_;
}

void TextDataScanner::endField(bool byComma) {
    raw_ = Raw::Lead;
    if (inToken_ && !fieldComment_ && !fieldWord_) endToken();
    const bool present = fieldContent_ || fieldQuoted_ || byComma || afterComma_;
    afterComma_ = byComma;
    auto trimmed = [this] {
        std::string_view t = fieldText_;
        while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
        return std::string(t);
    };
    if (!fieldContent_) {
        if (present && samplesStarted_) markBad(Trouble::EmptyField);
    } else if (fieldComment_) {
        // Comments are allowed anywhere.
    } else if (fieldWord_) {
        if (samplesStarted_)
            markBad(Trouble::NotNumber, trimmed());
        else
            held_.resize(fieldStart_); // descriptive text before the data
    } else if (fieldTooLarge_) {
        markBad(Trouble::TooLarge, trimmed());
    } else if (fieldNumbers_ > 0 && !committed_) {
        commitField();
    }
    resetField();
}

void TextDataScanner::release(std::vector<double>& out, std::size_t count) {
    out.insert(out.end(), held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    fieldStart_ -= std::min(fieldStart_, count);
}

bool TextDataScanner::endLine(std::vector<double>& out) {
    afterComma_ = false;
    if (lineBad_.trouble == Trouble::None && lineValues_ > 0) {
        if (perLine_ == 0) {
            if (pairs_ && lineValues_ % 2 != 0) {
                markBad(Trouble::OddCount);
                lineBad_.values = stopped_.values = lineValues_;
            } else {
                perLine_ = lineValues_;
            }
        } else if (lineValues_ != perLine_) {
            markBad(Trouble::CountDiffers);
            lineBad_.values = stopped_.values = lineValues_;
            lineBad_.expected = stopped_.expected = perLine_;
        }
    }
    if (stoppedNow_) return false;
    if (lineBad_.trouble != Trouble::None) {
        if (skipped_++ == 0) firstSkipped_ = lineBad_;
        held_.clear();
    } else {
        release(out, held_.size());
    }
    held_.clear();
    lineValues_ = 0;
    streaming_ = false;
    lineBad_ = BadLine{};
    resetField();
    return true;
}

bool TextDataScanner::scan(std::string_view piece, std::vector<double>& out) {
    if (stoppedNow_) return false;
    std::size_t i = 0;
    while (i < piece.size() && !stoppedNow_) {
        const char c = piece[i];
        if (lastCr_) {
            lastCr_ = false;
            if (c == '\n') { // the LF of a CR LF
                ++i;
                continue;
            }
        }
        switch (raw_) {
        case Raw::Lead:
            if (isBlank(c)) {
                ++i;
                continue;
            }
            if (c == '"') {
                // A quoted field: commas inside belong to it, "" stands for one quote, and a
                // line end closes it even without the closing quote.
                raw_ = Raw::Quoted;
                fieldQuoted_ = true;
                ++i;
                continue;
            }
            if (c != ',' && !isLineEnd(c)) raw_ = Raw::Plain;
            break;
        case Raw::Quoted:
            if (c == '"') {
                raw_ = Raw::QuoteSeen;
                ++i;
                continue;
            }
            break;
        case Raw::QuoteSeen:
            if (c == '"') {
                content("\"");
                raw_ = Raw::Quoted;
                ++i;
                continue;
            }
            raw_ = Raw::AfterQuote; // anything up to the separator is dropped
            break;
        case Raw::Plain:
        case Raw::AfterQuote:
            break;
        }
        if (c == ',' || isLineEnd(c)) {
            endField(c == ',');
            if (isLineEnd(c)) {
                if (!endLine(out)) return false;
                ++line_;
                lastCr_ = c == '\r';
            }
            ++i;
            continue;
        }
        // The inside of a field up to its separator (or its quote), as one run.
        std::size_t j = i;
        if (raw_ == Raw::Quoted)
            while (j < piece.size() && piece[j] != '"' && !isLineEnd(piece[j])) ++j;
        else
            while (j < piece.size() && piece[j] != ',' && !isLineEnd(piece[j])) ++j;
        if (raw_ != Raw::AfterQuote) content(piece.substr(i, j - i));
        i = j;
    }
    if (stoppedNow_) return false;
    // A long line of good samples goes out as it is read, so memory stays bounded.
    const std::size_t counted = committed_ ? held_.size() : fieldStart_;
    if (!skipBad_ && lineBad_.trouble == Trouble::None && counted > kHeldValues) {
        streaming_ = true;
        release(out, counted);
    }
    return true;
}

bool TextDataScanner::finish(std::vector<double>& out) {
    if (stoppedNow_) return false;
    if (raw_ != Raw::Lead || fieldContent_ || fieldQuoted_ || afterComma_) endField(false);
    return !stoppedNow_ && endLine(out);
}

} // namespace tavo::cli
