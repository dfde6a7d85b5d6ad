/*
 * Lists the powers of ten between a logarithmic axis's first and last line. Each one is placed by
 * the logarithm of its ratio to the first line's frequency, and decadeText names it.
 */
#include "display/decade_marks.h"

#include <algorithm>
#include <cmath>

namespace tavo {

std::string decadeText(int exponent) {
    // Example: exponent −2 puts one zero after the point, giving 0.01 Hz.
    if (exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1 Hz";
    static const char* const units[] = {" Hz", " kHz", " MHz", " GHz"};
    // Exponents from 9 up stay in GHz: exponent 10 gives 10 GHz, and exponent 4 gives 10 kHz.
    const int group = std::min(exponent / 3, 3);
    return "1" + std::string(static_cast<std::size_t>(exponent - 3 * group), '0') + units[group];
}

std::vector<DecadeMark> decadeMarks(double df, int nline, double right) {
    std::vector<DecadeMark> marks;
    if (nline < 2 || !(df > 0) || !std::isfinite(df) || !std::isfinite(right)) return marks;
    const double fmax = df * nline;
    // A decade that falls on line 1 or line K within rounding still belongs to the axis.
    constexpr double kSlack = 1e-9;
    const int lowest = static_cast<int>(std::ceil(std::log10(df) - kSlack));
    const int highest = static_cast<int>(std::floor(std::log10(fmax) + kSlack));
    const double perLn = (right - 10) / std::log(static_cast<double>(nline));
    for (int n = lowest; n <= highest; ++n) {
        const double f = std::pow(10.0, n);
        const double x = 10 + perLn * std::log(f / df);
        // The slack can put a decade just outside the axis, so x is clamped into 10 … right.
        marks.push_back({f, std::max(10.0, std::min(x, right)), decadeText(n)});
    }
    return marks;
}

} // namespace tavo
