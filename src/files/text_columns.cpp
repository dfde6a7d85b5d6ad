/*
 * Counts numbers from every data line, takes the first data line as the sampling frequency's, and
 * records the first line's field count and the first line that breaks it; columns() turns these
 * counts into the answer.
 */
#include "files/text_columns.h"

#include <algorithm>

namespace tavo {

void ColumnSurvey::add(const TextLine& line) {
    if (!line.isData()) return;
    numbers_ += line.numbers;
    if (!seenFrequency_) {
        // The sampling frequency's line says nothing about the columns.
        seenFrequency_ = true;
        return;
    }
    mostNumbers_ = std::max(mostNumbers_, line.numbers);
    if (fields_ == 0)
        fields_ = line.fields();
    else if (line.fields() != fields_ && differLine_ == 0)
        differLine_ = line.line;
}

TextColumns ColumnSurvey::columns() const {
    // With at most one number a line, the file is one column even where field counts differ.
    if (mostNumbers_ <= 1) return TextColumns::One;
    if (differLine_ != 0) return TextColumns::Differ;
    return fields_ == 2 ? TextColumns::Two : TextColumns::One;
}

} // namespace tavo
