/*
 * Reads one record's two-tone intermodulation. intermodulation first checks the second tone's
 * level and removes the samples' mean. It then classifies the pair as SMPTE or CCIF from their
 * frequency ratio, spacing and level ratio. Finally it sums windowedPower at the product
 * frequencies, skipping any product within six lines of DC, fs/2 or either tone. The powers it
 * returns are meant to be summed over records.
 */
#include "measure/intermodulation.h"

#include "measure/tone_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavo {

std::string imdName(ImdKind k) {
    switch (k) {
    case ImdKind::Smpte:
        return "SMPTE";
    case ImdKind::Ccif:
        return "CCIF";
    case ImdKind::None:
        break;
    }
    return "";
}

RecordImd intermodulation(const double* x, const double* w, double wsum, int n, double fs,
                          double fa, double pa, double fb, double pb) {
    RecordImd r;
    // Leaves kind None when a power is not positive or is NaN, when the second tone is more than
    // 20 dB below the first (pb < pa/100), or when there are fewer than 16 samples.
    if (!(pa > 0) || !(pb > 0) || pb < pa / 100 || n < 16) return r;
    const double line = fs / n;
    std::vector<double> centred(x, x + n);
    double mean = 0;
    for (double v : centred) mean += v;
    mean /= n;
    // Removing the mean keeps DC leakage out of the product powers.
    for (double& v : centred) v -= mean;
    // A product's power, where it stands clear of DC, fs/2 and both tones.
    auto power = [&](double f) {
        const double at = foldedFrequency(f, fs);
        const bool clear = at > 6 * line && at < fs / 2 - 6 * line &&
                           std::abs(at - fa) > 6 * line && std::abs(at - fb) > 6 * line;
        return clear ? windowedPower(centred.data(), w, wsum, n, 2 * std::numbers::pi * at / fs)
                     : 0.0;
    };
    const double low = std::min(fa, fb), high = std::max(fa, fb);
    const double pLow = fa < fb ? pa : pb, pHigh = fa < fb ? pb : pa;
    const double levelRatio = 10 * std::log10(pLow / pHigh);
    // For 60 Hz + 7 kHz at 4:1 amplitude, the power ratio is 16, which is 12.04 dB; 7000 ≥ 480, so
    // the pair is SMPTE.
    if (high >= 8 * low && levelRatio >= 3 && levelRatio <= 18) {
        r.kind = ImdKind::Smpte;
        for (int k = 1; k <= 3; ++k)
            for (double f : {high - k * low, high + k * low}) r.products += power(f);
        r.reference = pHigh;
    } else if (high - low <= high / 4 && std::abs(levelRatio) <= 6 && high - low > 12 * line) {
        r.kind = ImdKind::Ccif;
        // A sine's power is A²/2, so its amplitude is √(2P); amplitudes are added before squaring
        // back.
        const double a1 = std::sqrt(2 * pa), a2 = std::sqrt(2 * pb);
        r.reference = (a1 + a2) * (a1 + a2) / 2;
        r.products = power(high - low);
        const double third =
            std::sqrt(2 * power(2 * low - high)) + std::sqrt(2 * power(2 * high - low));
        r.third = third * third / 2;
    } else {
        // Any other pair leaves kind None, with low and high at 0.
        return r;
    }
    r.low = low;
    r.high = high;
    return r;
}

} // namespace tavo
