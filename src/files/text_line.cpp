#include "files/text_line.h"

namespace tavo {

std::optional<TextLine> TextLineCutter::put(const TextField& f) {
    std::optional<TextLine> ended;
    if (!started_ || f.line != current_.line) {
        if (started_) ended = current_;
        current_ = TextLine{};
        current_.line = f.line;
        pendingEmpty_ = 0;
        started_ = true;
    }
    switch (f.kind) {
    case TextField::Kind::Overflow:
        if (current_.overflowAt < 0) current_.overflowAt = current_.numbers;
        [[fallthrough]];
    case TextField::Kind::Number:
        ++current_.numbers;
        current_.others += pendingEmpty_;
        pendingEmpty_ = 0;
        break;
    case TextField::Kind::Note:
        current_.others += 1 + pendingEmpty_;
        pendingEmpty_ = 0;
        break;
    case TextField::Kind::Empty:
        // Only an empty field with a field after it stands for something missing; a comma
        // that closes the line is a habit of some writers.
        ++pendingEmpty_;
        break;
    case TextField::Kind::Comment:
        break;
    }
    return ended;
}

std::optional<TextLine> TextLineCutter::finish() {
    if (!started_) return std::nullopt;
    started_ = false;
    return current_;
}

} // namespace tavo
