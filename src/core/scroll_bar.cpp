/*
 * Keeps a bar's value inside its range and calls the change handler only when the stored value
 * actually moves.
 */
#include "core/scroll_bar.h"

#include <algorithm>

namespace tavo {

void ScrollBar::setValue(int v) {
    // The range uses the smaller and the larger of min and max, so a reversed range (min 10, max
    // 0) still clamps into 0 … 10.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (v == value_) return;
    value_ = v;
    change();
}

void ScrollBar::setMin(int v) {
    min_ = v;
    if (value_ < std::min(min_, max_)) setValue(min_);
}

void ScrollBar::setMax(int v) {
    max_ = v;
    if (value_ > std::max(min_, max_)) setValue(max_);
}

} // namespace tavo
