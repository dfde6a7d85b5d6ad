// Auto- and cross-correlation, taken back from the power and cross spectra to the lag domain
// with the shared cosine and sine tables (no trigonometry per frame).
#include "analysis/correlations.h"
#include "analysis/direct_transforms.h"
#include "instrument/analyzer.h"

#include <algorithm>
#include <cmath>

namespace tavo {

// Frames beyond the geometry cycle have no tables, and the FFT method uses none at any N: there
// the same sums come from one inverse FFT.

void Analyzer::autocorr(int s) {
    const int c = dispch[static_cast<std::size_t>(s)];
    if (c != 0 && c != 1) return;
    const int half = npoint / 2;
    const double* power = pwrsp.column(c);
    double* positive = corrbuf.column(c) + half; // positive[lag] is lag `lag`
    if (longframe() || framemethod() == "FFT") {
        fftAutoCorrelation(*fft_, power, static_cast<std::size_t>(nline), fftsums_.data(),
                           positive);
        return;
    }
    directAutoCorrelation(npoint, nline, costab, power, positive);
}

void Analyzer::crosscorr(int s) {
    const int half = npoint / 2;
    double* centre = corrbuf.column(2) + half;
    if (longframe() || framemethod() == "FFT") {
        fftCrossCorrelation(*fft_, crsre.data(), crsim.data(), static_cast<std::size_t>(nline),
                            fftsums_.data(), centre);
    } else {
        directCrossCorrelation(npoint, nline, {costab, sintab}, crsre.data(), crsim.data(), centre);
    }
    pwrsum = crossCorrelationScale(pwrsp.column(0), static_cast<std::size_t>(nline), centre, half);

    // Normalized so that the larger of ChA's lag-0 power and the largest correlation
    // reaches the top edge; a silent ChA leaves nothing to normalize by.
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
