// The IFFT button: rebuilds a time frame from the paused spectrum or transfer function shown
// on the lower screen.
#include "analysis/fft_transforms.h"
#include "core/busy_pointer.h"
#include "instrument/analyzer.h"

#include <cmath>
#include <vector>

namespace tavo {

void Analyzer::cmdifft_click() {
    // Running, the next frame would overwrite the rebuilt one at once.
    if (!paused) {
        host().beep();
        return;
    }
    const bool spectrum = dispmode[0] == "SPEC";
    if (!spectrum && dispmode[0] != "XFER") {
        host().beep();
        return;
    }

    BusyPointer busy(host());
    const int n = npoint;
    const int k = nline;
    const auto lines = static_cast<std::size_t>(k);
    if (spectrum) {
        const int c = dispch[0];
        // Frames beyond the geometry cycle have no tables: the same sums by one inverse FFT.
        if (longframe()) {
            fftCosineSineSums(*fft_, specre(0, c), specre.column(c), specim.column(c), 1, lines,
                              wave.column(c));
            drawscreens();
            return;
        }
        for (int i = 0; i < n; ++i) {
            double x = specre(0, c);
            for (int j = 1; j <= k; ++j)
                x += specre(j, c) * costab(i, j) + specim(j, c) * sintab(i, j);
            wave(i, c) = x;
        }
    } else {
        // H(k) = cross spectrum / ChA power, taken once per line. A line whose ratio is not a
        // finite number (no ChA power, or a power so small that the ratio overflows) carries
        // nothing that could be summed, so it is left out like a line without power.
        std::vector<double> hre(static_cast<std::size_t>(k) + 1, 0.0);
        std::vector<double> him(static_cast<std::size_t>(k) + 1, 0.0);
        for (int j = 0; j <= k; ++j) {
            const double p = pwrsp(j, 0);
            if (p == 0) continue;
            const double re = crsre(j) / p;
            const double im = crsim(j) / p;
            if (!std::isfinite(re) || !std::isfinite(im)) continue;
            hre[static_cast<std::size_t>(j)] = re;
            him[static_cast<std::size_t>(j)] = im;
        }
        if (longframe()) {
            // h = H(0) + Σ 2·(Re H·cos − Im H·sin), each line's factor 2 folded in.
            for (std::size_t j = 1; j <= lines; ++j) {
                hre[j] *= 2;
                him[j] *= 2;
            }
            fftCosineSineSums(*fft_, hre[0], hre.data(), him.data(), -1, lines, wave.column(1));
            for (int i = 0; i < n; ++i) wave(i, 1) /= k + 1;
            drawscreens();
            return;
        }
        for (int i = 0; i < n; ++i) {
            double h = hre[0];
            for (int j = 1; j <= k; ++j) {
                const auto u = static_cast<std::size_t>(j);
                h += (hre[u] * costab(i, j) - him[u] * sintab(i, j)) * 2;
            }
            wave(i, 1) = h / (k + 1);
        }
    }
    drawscreens();
}

} // namespace tavo
