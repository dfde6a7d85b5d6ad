// The trace drawers: frame, zero line, the joined trace, the 1/1-octave bars and the Ov.ALL
// readout of one screen.
#include "core/number_text.h"
#include "core/surface.h"
#include "display/octave_bands.h"
#include "display/trace_envelope.h"
#include "instrument/analyzer.h"

#include <cmath>
#include <span>
#include <string>

namespace tavo {

namespace {

constexpr double kSpan = 65536;
constexpr const char* kTimeError = "Error!! DRAW_sec";
constexpr const char* kFreqError = "Error!! DRAW_Hz";
// Beyond this many points per pixel column a long frame's trace is drawn as its envelope: the
// envelope keeps at most four points a column, so fewer gain nothing.
constexpr int kPointsPerColumn = 4;

// Keeps a point within the span the surface accepts; hidden (65536) and pushed-away points
// (a logarithm of 0) end up just outside the visible area.
double clampInPlace(double& y) {
    if (y > kSpan)
        y = kSpan;
    else if (y < -kSpan)
        y = -kSpan;
    return y;
}

bool drawable(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// A drawing step the surface cannot take is skipped and reported; drawing goes on.
struct Drawer {
    Analyzer& a;
    int s;
    Surface& surface;
    const char* error;

    void fail() { a.panel.lblerror.caption = error; }
    void pset(double x, double y) {
        if (drawable(x, y))
            surface.pset(x, y, surface.foreColour());
        else
            fail();
    }
    void lineTo(double x, double y) {
        if (drawable(x, y) && drawable(surface.currentX(), surface.currentY()))
            surface.lineTo(x, y, surface.foreColour());
        else
            fail();
    }
    bool joins(int i) const { return i > 0 && a.plotok(i - 1, s) != 0 && a.plotok(i, s) != 0; }
    // The trace rule from point first on: a point joins its predecessor only when both
    // may be joined, otherwise it stands alone.
    template <class X> void trace(int first, int last, X x) {
        const int columns = surface.pixelColumns();
        // The frames of the geometry cycle are drawn point by point, as they always were.
        if (a.longframe() && columns > 0 && surface.scaleWidth() > 0 &&
            last - first + 1 > kPointsPerColumn * columns)
            return envelope(first, last, x, columns);
        for (int i = first; i <= last; ++i) {
            const double y = clampInPlace(a.ploty(i, s));
            if (joins(i))
                lineTo(x(i), y);
            else
                pset(x(i), y);
        }
    }
    // The same rule over the points each pixel column shows; every point is still clamped.
    template <class X> void envelope(int first, int last, X x, int columns) {
        TraceEnvelope reduced(surface.scaleWidth() / columns);
        auto draw = [this](std::span<const EnvelopePoint> points) {
            for (const auto& p : points) {
                if (p.joins)
                    lineTo(p.x, p.y);
                else
                    pset(p.x, p.y);
            }
        };
        // The screen's columns of ploty and plotok, read straight (both start at point 0).
        double* y = a.ploty.column(s);
        const std::int16_t* ok = a.plotok.column(s);
        bool okBefore = first > 0 && ok[first - 1] != 0;
        for (int i = first; i <= last; ++i) {
            const bool okHere = ok[i] != 0;
            const auto points = reduced.add(i, x(i), clampInPlace(y[i]), okBefore && okHere);
            if (!points.empty()) draw(points);
            okBefore = okHere;
        }
        draw(reduced.finish());
    }
};

void frame(Surface& surface) {
    surface.box(0, 0, surface.scaleWidth() - 10, surface.scaleHeight() - 10, colours::grey, false);
}

void overallReadout(Drawer& d) {
    const Analyzer& a = d.a;
    // A failed sum stays a failure; its logarithm would read as a number.
    if (!std::isfinite(a.ovall)) return d.fail();
    std::string text;
    if (a.ylog) {
        if (a.ovall == 0) {
            text = "Ov.ALL= Under";
        } else {
            text = "Ov.ALL=" + fmt1(10 * safelog10(a.ovall)) + "dB";
        }
    } else {
        text = "Ov.ALL=" + fmtsi(a.ovall);
    }
    d.a.panel.lbloctall[static_cast<std::size_t>(d.s)].caption = text;
}

// Bars of 500 units on the octaves' centres, each as high as the first line of its octave.
void octaveBars(Drawer& d, double sw, double sh) {
    Analyzer& a = d.a;
    const int k = a.nline;
    int n = octaveAbove(a.df) - 1;
    int count = 0;
    for (int j = 1; j <= k; ++j) {
        if (!(a.df * j >= kOctaveEdge * std::exp2(n))) continue;
        if (++count > 8) break;
        // The bar stands on 1414 * 2^(n + 0.5) Hz, within a fifth of a layout unit of the
        // band's exact centre.
        const double centre = 10 + (sw - 20) * std::log(k * 1414 * std::exp2(n + 0.5) / a.fmax) /
                                       std::log(static_cast<double>(k));
        ++n;
        const double top = a.ploty(j, d.s);
        if (!drawable(centre, top)) {
            d.fail();
            continue;
        }
        const double x = static_cast<double>(roundEven(centre));
        d.surface.box(x - 250, sh, x + 250, top, d.surface.foreColour(), true);
    }
}

} // namespace

void Analyzer::plottime(int s) {
    Surface& surface = picfore(s);
    const double yc = ycentre[static_cast<std::size_t>(s)];
    panel.lbloctall[static_cast<std::size_t>(s)].caption = " ";
    surface.cls();
    surface.line(0, yc, surface.scaleWidth() - 10, yc, colours::grey);
    frame(surface);
    Drawer d{*this, s, surface, kTimeError};
    d.trace(0, lastpt, [this](int i) { return plotx(i); });
}

void Analyzer::plotfreq(int s) {
    Surface& surface = picfore(s);
    const double sw = surface.scaleWidth();
    const double sh = surface.scaleHeight();
    frame(surface);
    Drawer d{*this, s, surface, kFreqError};
    const int row = xlog == 1 ? 1 : 0;
    d.pset(plotxl(row, 0), clampInPlace(ploty(0, s)));
    if (xlog == 1 && octave == 1 && panel.lblm[static_cast<std::size_t>(s)].caption == "MAG" &&
        ylog) {
        octaveBars(d, sw, sh);
    } else {
        d.trace(1, nline, [this, row](int k) { return plotxl(row, k); });
    }
    // Only a channel's magnitude spectrum has an overall value; the others blank the readout
    // rather than show what an earlier spectrum left.
    const auto u = static_cast<std::size_t>(s);
    if (dispmode[u] == "SPEC" && panel.lblm[u].caption == "MAG")
        overallReadout(d);
    else
        panel.lbloctall[u].caption = " ";
}

} // namespace tavo
