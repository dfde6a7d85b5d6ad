// Auto- and cross-correlation, taken back from the power and cross spectra to the lag domain
// with the shared cosine and sine tables (no trigonometry per frame).
#include "core/analyzer.h"

#include <cmath>

namespace tavo {

void Analyzer::autocorr(int s) {
    const int c = dispch[static_cast<std::size_t>(s)];
    if (c != 0 && c != 1) return;
    const int half = npoint / 2;
    const int k = nline;
    const double* power = pwrsp.column(c);
    for (int lag = 0; lag <= half; ++lag) {
        double r = 0.5 * power[0];
        for (int line = 1; line <= k; ++line) r += power[line] * costab(lag, line);
        // The function is even: one sum serves both sides of lag 0.
        corrbuf(half + lag, c) = r;
        corrbuf(half - lag, c) = r;
    }
}

void Analyzer::crosscorr(int s) {
    const int half = npoint / 2;
    const int k = nline;
    const double* powerA = pwrsp.column(0);
    double sum = 0.5 * powerA[0];
    for (int line = 1; line <= k; ++line) sum += powerA[line];

    double zero = 0.5 * crsre(0);
    for (int line = 1; line <= k; ++line) zero += crsre(line);
    corrbuf(half, 2) = zero;
    if (sum < std::fabs(zero)) sum = std::fabs(zero);

    const double dc = 0.5 * crsre(0);
    for (int lag = 1; lag <= half; ++lag) {
        double cs = 0;
        double sn = 0;
        for (int line = 1; line <= k; ++line) {
            cs += crsre(line) * costab(lag, line);
            sn += crsim(line) * sintab(lag, line);
        }
        corrbuf(half + lag, 2) = dc + cs - sn;
        corrbuf(half - lag, 2) = dc + cs + sn;
        if (sum < std::fabs(corrbuf(half + lag, 2))) sum = std::fabs(corrbuf(half + lag, 2));
        if (sum < std::fabs(corrbuf(half - lag, 2))) sum = std::fabs(corrbuf(half - lag, 2));
    }
    pwrsum = sum;

    // Normalised so that the larger of ChA's lag-0 power and the largest correlation
    // reaches the top edge; a silent ChA leaves nothing to normalise by.
    const double yc = ycentre[static_cast<std::size_t>(s)];
    for (int j = 0; j <= lastpt; ++j) {
        const double y = yc - corrbuf(j, 2) / pwrsum * yc;
        if (pwrsum != 0 && std::isfinite(y)) {
            ploty(j, s) = y;
            plotok(j, s) = 1;
        } else {
            ploty(j, s) = -20;
            plotok(j, s) = 0;
        }
    }
}

} // namespace tavo
