// Auto- and cross-correlation, taken back from the power and cross spectra to the lag domain
// with the shared cosine and sine tables (no trigonometry per frame).
#include "analysis/correlations.h"
#include "instrument/analyzer.h"

#include <algorithm>
#include <cmath>

namespace tavo {

// Both correlations run over the lines in the outer loop, so that each line's table column
// is read contiguously; every lag still sums its lines in ascending order. Frames beyond the
// geometry cycle have no tables, and the FFT method uses none at any N: there the same sums
// come from one inverse FFT, as tavo-analyze --method fft forms them.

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
    for (int lag = 0; lag <= half; ++lag) positive[lag] = 0.5 * power[0];
    for (int line = 1; line <= nline; ++line) {
        const double p = power[line];
        const double* cosine = costab.column(line);
        for (int lag = 0; lag <= half; ++lag) positive[lag] += p * cosine[lag];
    }
    // The function is even.
    for (int lag = 1; lag <= half; ++lag) positive[-lag] = positive[lag];
}

void Analyzer::crosscorr(int s) {
    const int half = npoint / 2;
    double* centre = corrbuf.column(2) + half;
    if (longframe() || framemethod() == "FFT") {
        fftCrossCorrelation(*fft_, crsre.data(), crsim.data(), static_cast<std::size_t>(nline),
                            fftsums_.data(), centre);
    } else {
        // While the sums build up, the right half holds the cosine sums of lags 1..N/2 and
        // the left half the sine sums; both halves are then turned into the correlation.
        const double dc = 0.5 * crsre(0);
        for (int lag = 1; lag <= half; ++lag) centre[lag] = centre[-lag] = 0;
        for (int line = 1; line <= nline; ++line) {
            const double re = crsre(line);
            const double im = crsim(line);
            const double* cosine = costab.column(line);
            const double* sine = sintab.column(line);
            for (int lag = 1; lag <= half; ++lag) {
                centre[lag] += re * cosine[lag];
                centre[-lag] += im * sine[lag];
            }
        }
        for (int lag = 1; lag <= half; ++lag) {
            const double cs = centre[lag];
            const double sn = centre[-lag];
            centre[lag] = dc + cs - sn;
            centre[-lag] = dc + cs + sn;
        }
        double zero = 0.5 * crsre(0);
        for (int line = 1; line <= nline; ++line) zero += crsre(line);
        centre[0] = zero;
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
