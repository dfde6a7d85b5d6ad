#include "measure/frequency_rows.h"

#include <algorithm>
#include <cmath>

namespace tavo {

FrequencyRows::FrequencyRows(int height, double df, int nline, bool logarithmic)
    : df_(df), nline_(nline), log_(logarithmic && nline > 1) {
    const auto h = static_cast<std::size_t>(std::max(1, height));
    first_.assign(h, -1);
    last_.assign(h, -1);
    for (int k = log_ ? 1 : 0; k <= nline_; ++k) {
        const auto r = static_cast<std::size_t>(rowOf(k * df_));
        if (first_[r] < 0) first_[r] = k;
        last_[r] = k;
    }
    for (std::size_t r = 0; r < h; ++r) {
        if (first_[r] >= 0) continue;
        const double f = frequencyOf(static_cast<double>(r) + 0.5);
        const int k = std::clamp(static_cast<int>(std::lround(f / df_)), log_ ? 1 : 0, nline_);
        first_[r] = last_[r] = k;
    }
}

int FrequencyRows::rowOf(double f) const {
    const int h = height();
    double t; // 0 at the top edge, 1 at the bottom
    if (log_)
        t = 1 - std::log(std::max(f, df_) / df_) / std::log(static_cast<double>(nline_));
    else
        t = nline_ > 0 ? 1 - f / (nline_ * df_) : 0;
    // With linear h = 100 and nline = 1000, f = 500·df gives t = 0.5 and row 50. f = 0 gives
    // floor(100), which is clamped to row 99.
    return std::clamp(static_cast<int>(std::floor(t * h)), 0, h - 1);
}

double FrequencyRows::frequencyOf(double row) const {
    const double t = 1 - row / height();
    if (log_) return df_ * std::pow(static_cast<double>(nline_), t);
    return t * nline_ * df_;
}

int FrequencyRows::lineAt(const double* values, int row) const {
    const auto r = static_cast<std::size_t>(row);
    int best = first_[r];
    for (int k = first_[r] + 1; k <= last_[r]; ++k)
        if (values[k] > values[best] || std::isnan(values[best])) best = k;
    return best;
}

void FrequencyRows::paint(const double* values, const ColourSteps& steps,
                          std::uint8_t* indices) const {
    for (int r = 0; r < height(); ++r)
        indices[r] = static_cast<std::uint8_t>(steps.index(values[lineAt(values, r)]));
}

} // namespace tavo
