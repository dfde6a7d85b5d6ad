// Auto- and cross-correlation, taken back from the power and cross spectra to the lag domain
// with the shared cosine and sine tables (no trigonometry per frame).
#include "analysis/fft_transforms.h"
#include "core/analyzer.h"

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
        fftCosineSineSums(*fft_, 0.5 * power[0], power, nullptr, 0, static_cast<std::size_t>(nline),
                          fftsums_.data());
        std::copy_n(fftsums_.data(), half + 1, positive);
    } else {
        for (int lag = 0; lag <= half; ++lag) positive[lag] = 0.5 * power[0];
        for (int line = 1; line <= nline; ++line) {
            const double p = power[line];
            const double* cosine = costab.column(line);
            for (int lag = 0; lag <= half; ++lag) positive[lag] += p * cosine[lag];
        }
    }
    // The function is even.
    for (int lag = 1; lag <= half; ++lag) positive[-lag] = positive[lag];
}

void Analyzer::crosscorr(int s) {
    const int half = npoint / 2;
    const double* powerA = pwrsp.column(0);
    double sum = 0.5 * powerA[0];
    for (int line = 1; line <= nline; ++line) sum += powerA[line];

    double zero = 0.5 * crsre(0);
    for (int line = 1; line <= nline; ++line) zero += crsre(line);

    double* centre = corrbuf.column(2) + half;
    const double dc = 0.5 * crsre(0);
    if (longframe() || framemethod() == "FFT") {
        // The sums of lag L sit at L, those of lag −L at N − L.
        fftCosineSineSums(*fft_, dc, crsre.data(), crsim.data(), -1,
                          static_cast<std::size_t>(nline), fftsums_.data());
        for (int lag = 1; lag <= half; ++lag) {
            centre[lag] = fftsums_[static_cast<std::size_t>(lag)];
            centre[-lag] = fftsums_[static_cast<std::size_t>(npoint - lag)];
        }
    } else {
        // While the sums build up, the right half holds the cosine sums of lags 1..N/2 and
        // the left half the sine sums; both halves are then turned into the correlation.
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
    }
    centre[0] = zero;
    if (sum < std::fabs(zero)) sum = std::fabs(zero);
    for (int lag = 1; lag <= half; ++lag) {
        if (sum < std::fabs(centre[lag])) sum = std::fabs(centre[lag]);
        if (sum < std::fabs(centre[-lag])) sum = std::fabs(centre[-lag]);
    }
    pwrsum = sum;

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
