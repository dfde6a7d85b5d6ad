/*
 * Counts, for reading numbers as one stream or as lines of exactly two, the numbers each way
 * takes, its first skipped line and its first overflow; form and enough then judge between them.
 */
#include "files/text_pairs.h"

namespace tavo {

bool keepPairLine(const TextLine& line, bool first, PairForm form) {
    if (first) return true;
    if (line.mixed()) return false;
    return form == PairForm::Stream || line.numbers == 2;
}

void PairSurvey::add(const TextLine& line) {
    if (!line.isData()) return;
    const bool first = !seenData_;
    seenData_ = true;
    if (!first && !line.mixed()) ++(line.numbers == 2 ? twoLines_ : otherLines_);
    for (const PairForm form : {PairForm::Stream, PairForm::OnePerLine}) {
        Taken& t = taken_[index(form)];
        if (!keepPairLine(line, first, form)) {
            // Only the first skipped line is remembered, and it is recorded only once a later kept
            // line follows it.
            if (t.pendingLine == 0 && t.skippedLine == 0) t.pendingLine = line.line;
            continue;
        }
        if (t.pendingLine != 0) {
            t.skippedLine = t.pendingLine;
            t.skippedAt = t.numbers;
            t.pendingLine = 0;
        }
        if (line.overflowAt >= 0 && t.overflowAt < 0) {
            t.overflowAt = t.numbers + line.overflowAt;
            t.overflowLine = line.line;
        }
        t.numbers += line.numbers;
    }
}

PairForm PairSurvey::form() const {
    return twoLines_ > otherLines_ ? PairForm::OnePerLine : PairForm::Stream;
}

bool PairSurvey::enough(long long limit) const {
    const long long plain = taken_[index(PairForm::Stream)].numbers;
    const long long perLine = taken_[index(PairForm::OnePerLine)].numbers;
    // When otherLines_ is not below twoLines_, form() picks Stream, so the per-line count need not
    // reach the limit.
    return plain >= limit && (perLine >= limit || otherLines_ >= twoLines_);
}

} // namespace tavo
