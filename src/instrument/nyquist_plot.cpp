// The Nyquist plot: the transfer function ChB/ChA of every line as a point in the complex
// plane, on a circle that marks the full scale vrange(2).
#include "core/surface.h"
#include "instrument/analyzer.h"

#include <cmath>

namespace tavo {

namespace {
// Beyond this a coordinate is treated as off the plot and not joined to its neighbours.
constexpr double kOffPlot = 65536;
} // namespace

void Analyzer::nyquistplot(int s) {
    const auto u = static_cast<std::size_t>(s);
    // The overall value belongs to a channel's magnitude spectrum; this screen has none, so
    // it blanks the readout as the time-domain drawer does.
    panel.lbloctall[u].caption.assign(1, ' ');
    const double yc = ycentre[u];
    const double scale = yc / vrange[2];
    for (int k = 0; k <= nline; ++k) {
        const double paa = pwrsp(k, 0);
        const double y = yc - scale * crsim(k) / paa;
        const double x = xcentre + scale * crsre(k) / paa;
        // A line without ChA power has no transfer function, and a blanked line shows none;
        // the point is put just above the area where it cannot be seen.
        if (paa == 0 || !std::isfinite(y) || !std::isfinite(x) || lineblanked(k)) {
            ploty(k, s) = -20;
            ploty2(k, s) = -20;
            plotok(k, s) = 0;
            continue;
        }
        ploty(k, s) = y;
        ploty2(k, s) = x;
        plotok(k, s) = std::fabs(y) > kOffPlot || std::fabs(x) > kOffPlot ? 0 : 1;
    }

    Surface& area = picfore(s);
    area.cls();
    area.circle(xcentre, yc, yc, colours::grey);
    const Rgb ink = area.foreColour();
    area.pset(ploty2(0, s), ploty(0, s), ink);
    for (int k = 1; k <= nline; ++k) {
        if (plotok(k - 1, s) != 0 && plotok(k, s) != 0)
            area.lineTo(ploty2(k, s), ploty(k, s), ink);
        else
            area.pset(ploty2(k, s), ploty(k, s), ink);
    }
}

} // namespace tavo
