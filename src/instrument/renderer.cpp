// drawscreens: turns the analysis buffers into plot points and axis labels for each screen
// and hands the trace to the drawers.
#include "analysis/power_spectra.h"
#include "core/number_text.h"
#include "core/surface.h"
#include "display/clip_line.h"
#include "display/decade_marks.h"
#include "display/octave_bands.h"
#include "display/value_range.h"
#include "files/frame_rows.h"
#include "instrument/analyzer.h"
#include "measure/reference_traces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tavo {

namespace {

enum class Branch { None, Time, Corr, CrossCorr, Spec, Crsp, Xfer, Coh, Nyq };
enum class View { Mag, Phase, Real, Imag, Unwrapped, GroupDelay, Other };

constexpr double kFailed = -20;   // a point whose computation failed, just above the area
constexpr double kHidden = 65536; // a line the octave display does not show
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Branch branchOf(const std::string& mode, int ch) {
    if (ch == 0 || ch == 1) {
        if (mode == "TIME") return Branch::Time;
        if (mode == "CORR") return Branch::Corr;
        if (mode == "SPEC") return Branch::Spec;
    } else if (ch == 2) {
        if (mode == "XFER") return Branch::Xfer;
        if (mode == "CRSP") return Branch::Crsp;
        if (mode == "COH") return Branch::Coh;
        if (mode == "CORR") return Branch::CrossCorr;
        if (mode == "nyq") return Branch::Nyq;
    }
    return Branch::None;
}

View viewOf(const std::string& caption) {
    if (caption == "MAG") return View::Mag;
    if (caption == "PHASE") return View::Phase;
    if (caption == "REAL") return View::Real;
    if (caption == "IMAG") return View::Imag;
    if (caption == "UNWRAPPED") return View::Unwrapped;
    if (caption == "GROUPDELAY") return View::GroupDelay;
    return View::Other;
}

// A division whose divisor is zero yields NaN, which marks the point as failed below.
double quotient(double num, double den) {
    return den == 0 ? kNaN : num / den;
}

// safelog10 turns a failed value into -32767; a failure must stay a failure instead, and a
// value that is no longer a finite number has failed.
double logOf(double x) {
    return std::isfinite(x) ? safelog10(x) : kNaN;
}

// phasedeg reads a part that is not a finite number as an ordinary angle; such a point fails.
double phaseOf(double re, double im) {
    return std::isfinite(re) && std::isfinite(im) ? phasedeg(re, im) : kNaN;
}

struct Screen {
    Analyzer& a;
    int s, ch;
    Branch branch;
    View view;
    double sw, sh, yc;
    int g;
    std::string unit; // "V" or "U"
    // The scale of a view without a scale control (the unwrapped phase, the group delay).
    ValueRange range;

    void point(int i, double y) {
        if (std::isfinite(y)) {
            a.ploty(i, s) = y;
            a.plotok(i, s) = 1;
        } else {
            a.ploty(i, s) = kFailed;
            a.plotok(i, s) = 0;
        }
    }
    void labels(const std::string& top, const std::string& bottom, const std::string& dim) {
        a.panel.lblpv[static_cast<std::size_t>(s)].caption = top;
        a.panel.lblmv[static_cast<std::size_t>(s)].caption = bottom;
        a.panel.lbldim[static_cast<std::size_t>(s)].caption = dim;
    }
    void ends(const std::string& left, const std::string& right) {
        a.panel.lblmf[static_cast<std::size_t>(s)].caption = left;
        a.panel.lblf[static_cast<std::size_t>(s)].caption = right;
    }
    // The dB position of a level on the screen's logarithmic scale ch.
    double dbY(double scale, double db, int scaleCh) const {
        return sh - scale * (db - (a.dbbot[static_cast<std::size_t>(scaleCh)] - g));
    }
};

// ---- Horizontal axis labels ------------------------------------------------------------

std::string frameLength(double t) {
    if (t >= 10) return fmt1(t) + " sec";
    if (t >= 1) return fmt2(t) + " sec";
    if (t >= 0.001) return fmt2(t * 1000) + " msec";
    return fmtE(t) + " sec";
}

std::string crossLag(double half, double t) {
    if (t >= 0.2) return fmt2(half) + " sec";
    if (t >= 0.002) return fmt2(half * 1000) + " msec";
    return fmtE(half) + " sec";
}

std::string frequencyEnd(double fmax, bool kiloAtLimit, int kiloDecimals) {
    const bool kilo = kiloAtLimit ? fmax >= 1000 : fmax > 1000;
    if (kilo) return (kiloDecimals == 1 ? fmt1(fmax / 1000) : fmt2(fmax / 1000)) + " kHz";
    return fmt2(fmax) + " Hz";
}

void horizontalLabels(Screen& sc) {
    const double t = sc.a.rectime;
    switch (sc.branch) {
    case Branch::Time:
        sc.ends("", frameLength(t));
        break;
    case Branch::Corr:
        sc.ends(fmtE(-t / 2) + " sec", fmtE(t / 2) + " sec");
        break;
    case Branch::CrossCorr:
        sc.ends(crossLag(-t / 2, t), crossLag(t / 2, t));
        break;
    case Branch::Spec:
        sc.ends("", frequencyEnd(sc.a.fmax, true, 1));
        break;
    case Branch::Xfer:
    case Branch::Crsp:
        sc.ends("", frequencyEnd(sc.a.fmax, true, 2));
        break;
    case Branch::Coh:
        sc.ends("", frequencyEnd(sc.a.fmax, false, 2));
        break;
    case Branch::Nyq:
        sc.ends("", "");
        break;
    case Branch::None:
        break;
    }
}

// ---- Decades of a long frame's logarithmic frequency axis ----------------------------------

// A decade's text stands this far right of its grid line and below the frame's top edge, where
// a spectrum leaves the most room. A text that would run past the frame's right edge stands
// left of its line instead, judged by a width per character that no face of the screen labels
// exceeds, and a row lower, so that it does not read as the next text of the row.
constexpr double kDecadeGap = 30;
constexpr double kDecadeHeight = 240;
constexpr double kDecadeCharWidth = 100;

// Thousands of lines on a logarithmic axis read only by their decades; the frames of the
// geometry cycle keep the axis as it always was.
std::vector<DecadeMark> decadesOf(const Screen& sc) {
    const Analyzer& a = sc.a;
    const bool frequency = sc.branch == Branch::Spec || sc.branch == Branch::Crsp ||
                           sc.branch == Branch::Xfer || sc.branch == Branch::Coh;
    if (!a.longframe() || a.xlog != 1 || !frequency) return {};
    return decadeMarks(a.df, a.nline, a.plotxl(1, a.nline));
}

void decadeLabels(Screen& sc, const std::vector<DecadeMark>& decades) {
    const auto u = static_cast<std::size_t>(sc.s);
    Panel& p = sc.a.panel;
    const Rect& fore = p.picfore[u].place;
    for (std::size_t j = 0; j < Panel::kDecadeLabels; ++j) {
        Label& label = p.lbldecade[u][j];
        label.visible = j < decades.size();
        if (!label.visible) continue;
        label.caption = decades[j].text;
        const double width = kDecadeCharWidth * static_cast<double>(label.caption.size());
        double left = decades[j].x + kDecadeGap;
        double top = kDecadeGap;
        if (left + width > sc.sw - 10) {
            left = decades[j].x - kDecadeGap - width;
            top += kDecadeHeight;
        }
        label.place = {fore.left + left, fore.top + top, width, kDecadeHeight};
    }
}

// ---- Vertical axis labels ----------------------------------------------------------------

void verticalLabels(Screen& sc) {
    const Analyzer& a = sc.a;
    const auto c = static_cast<std::size_t>(sc.ch);
    const bool logMag = sc.view == View::Mag && a.ylog;
    const bool linMag = sc.view == View::Mag && !a.ylog;
    auto dbLabels = [&](std::size_t scale, const std::string& dim) {
        sc.labels(fmt0(a.dbtop[scale] + sc.g), fmt0(a.dbbot[scale] - sc.g), dim);
    };
    switch (sc.branch) {
    case Branch::Time:
        sc.labels(gtext(a.vrange[c]), gtext(-a.vrange[c]), sc.unit);
        break;
    case Branch::Corr:
    case Branch::CrossCorr:
        sc.labels("1.0", "-1.0", "");
        break;
    case Branch::Spec:
        if (logMag)
            dbLabels(c, "dB" + sc.unit);
        else if (linMag)
            sc.labels(gtext(a.vrange[c]), "0", sc.unit + "^2");
        else if (sc.view == View::Phase)
            sc.labels("200", "-200", "deg");
        else
            sc.labels(gtext(a.vrange[c]), gtext(-a.vrange[c]), sc.unit);
        break;
    case Branch::Crsp:
        if (logMag)
            dbLabels(3, "dB" + sc.unit);
        else if (linMag)
            sc.labels(fmt2(a.vrange[3]), fmt2(0), sc.unit + "^2");
        else if (sc.view == View::Phase)
            sc.labels("200", "-200", "deg");
        else
            sc.labels(fmt2(a.vrange[3]), fmt2(-a.vrange[3]), sc.unit + "^2");
        break;
    case Branch::Xfer:
        if (logMag)
            dbLabels(2, "dB");
        else if (linMag)
            sc.labels(fmt2(a.vrange[2]), fmt2(0), "");
        else if (sc.view == View::Unwrapped || sc.view == View::GroupDelay)
            sc.labels(gtext(sc.range.top), gtext(sc.range.bottom),
                      sc.view == View::Unwrapped ? "deg" : "ms");
        else if (sc.view == View::Phase)
            sc.labels("200", "-200", "deg");
        else
            sc.labels(fmt2(a.vrange[2]), fmt2(-a.vrange[2]), "");
        break;
    case Branch::Coh:
        sc.labels("1.0", "0", "");
        break;
    case Branch::Nyq:
        sc.labels(fmt2(a.vrange[2]), fmt2(-a.vrange[2]), "");
        break;
    case Branch::None:
        break;
    }
}

// ---- Point values ------------------------------------------------------------------------

void timePoints(Screen& sc) {
    Analyzer& a = sc.a;
    const double scale = sc.yc / a.vrange[static_cast<std::size_t>(sc.ch)];
    for (int i = 0; i <= a.lastpt; ++i) sc.point(i, sc.yc - scale * a.wave(i, sc.ch));
}

void autocorrPoints(Screen& sc) {
    Analyzer& a = sc.a;
    const double zeroLag = a.corrbuf(a.npoint / 2, sc.ch);
    for (int i = 0; i <= a.lastpt; ++i)
        sc.point(i, sc.yc - sc.yc * quotient(a.corrbuf(i, sc.ch), zeroLag));
}

// The 1/1-octave display: every line of a complete band carries the band's total power.
void octavePoints(Screen& sc, double scale) {
    Analyzer& a = sc.a;
    const int ch = sc.ch;
    // The last band ends at the highest edge at or below fmax, so that a line reaches it and
    // the band is written; the first starts at the lowest edge above line 1.
    const double ay = kOctaveEdge * std::exp2(octaveAbove(a.fmax) - 1);
    double az = kOctaveEdge * std::exp2(octaveAbove(a.df));
    int b = 0;
    double total = 0;
    for (int i = 0; i <= a.nline; ++i) {
        const double f = a.df * i;
        a.plotok(i, sc.s) = 0;
        a.linebuf(i, ch) = 0;
        if (f < az) {
            a.ploty(i, sc.s) = kHidden;
        } else if (f >= 2 * az) {
            const double y = sc.dbY(scale, 10 * logOf(total), ch);
            for (int m = b; m < i; ++m) {
                a.ploty(m, sc.s) = std::isfinite(y) ? y : kFailed;
                a.linebuf(m, ch) = total;
            }
            a.ovall += total;
            if (f < ay) {
                b = i;
                total = a.pwrsp(i, ch);
            } else {
                a.ploty(i, sc.s) = kHidden;
            }
            az = 2 * az;
        } else if (f < ay) {
            if (b == 0) {
                b = i;
                total = a.pwrsp(i, ch);
            } else {
                total += a.pwrsp(i, ch);
            }
        } else {
            a.ploty(i, sc.s) = kHidden;
        }
    }
}

void specPoints(Screen& sc) {
    Analyzer& a = sc.a;
    const int ch = sc.ch;
    const double range = a.vrange[static_cast<std::size_t>(ch)];
    const int k = a.nline;
    switch (sc.view) {
    case View::Mag: {
        a.ovall = 0;
        if (a.ylog) {
            const double scale = sc.sh / (60 + 2 * sc.g);
            if (a.octave == 1) {
                octavePoints(sc, scale);
                return;
            }
            for (int i = 0; i <= k; ++i) {
                sc.point(i, sc.dbY(scale, 10 * logOf(a.pwrsp(i, ch)), ch));
                a.ovall += a.pwrsp(i, ch);
            }
        } else {
            const double scale = sc.sh / range;
            for (int i = 0; i <= k; ++i) {
                sc.point(i, (sc.sh - 10) - scale * a.pwrsp(i, ch));
                a.ovall += a.pwrsp(i, ch);
            }
        }
        break;
    }
    case View::Phase: {
        const double scale = sc.yc / 200;
        for (int i = 0; i <= k; ++i)
            sc.point(i, sc.yc - scale * phaseOf(a.specre(i, ch), -a.specim(i, ch)));
        break;
    }
    case View::Real: {
        const double scale = sc.yc / range;
        for (int i = 0; i <= k; ++i) sc.point(i, sc.yc - scale * a.specre(i, ch));
        break;
    }
    case View::Imag: {
        const double scale = sc.yc / range;
        for (int i = 0; i <= k; ++i) sc.point(i, sc.yc + scale * a.specim(i, ch));
        break;
    }
    case View::Unwrapped:
    case View::GroupDelay:
    case View::Other:
        break;
    }
}

// The cross spectrum, or divided by ChA's power (perPaa) the transfer function, each on
// its own scale.
void crossPoints(Screen& sc, bool perPaa) {
    Analyzer& a = sc.a;
    const int k = a.nline;
    const auto sc3 = static_cast<std::size_t>(perPaa ? 2 : 3);
    const double range = a.vrange[sc3];
    auto paa = [&](int i) { return perPaa ? a.pwrsp(i, 0) : 1.0; };
    switch (sc.view) {
    case View::Mag:
        if (a.ylog) {
            const double scale = sc.sh / (60 + 2 * sc.g);
            for (int i = 0; i <= k; ++i) {
                const double c2 = a.crsre(i) * a.crsre(i) + a.crsim(i) * a.crsim(i);
                const double db =
                    perPaa ? 20 * logOf(quotient(std::sqrt(c2), paa(i))) : 5 * logOf(c2);
                sc.point(i, sc.dbY(scale, db, static_cast<int>(sc3)));
            }
        } else {
            const double scale = sc.sh / range;
            for (int i = 0; i <= k; ++i) {
                const double c = std::sqrt(a.crsre(i) * a.crsre(i) + a.crsim(i) * a.crsim(i));
                sc.point(i, (sc.sh - 10) - scale * quotient(c, paa(i)));
            }
        }
        break;
    case View::Phase: {
        const double scale = sc.yc / 200;
        for (int i = 0; i <= k; ++i) sc.point(i, sc.yc - scale * phaseOf(a.crsre(i), a.crsim(i)));
        break;
    }
    case View::Real: {
        const double scale = sc.yc / range;
        for (int i = 0; i <= k; ++i) sc.point(i, sc.yc - scale * quotient(a.crsre(i), paa(i)));
        break;
    }
    case View::Imag: {
        const double scale = sc.yc / range;
        for (int i = 0; i <= k; ++i) sc.point(i, sc.yc - scale * quotient(a.crsim(i), paa(i)));
        break;
    }
    case View::Unwrapped:
    case View::GroupDelay:
    case View::Other:
        break;
    }
}

void coherencePoints(Screen& sc) {
    Analyzer& a = sc.a;
    for (int i = 0; i <= a.nline; ++i) {
        const double c2 = crossPowerSquare(a.crsre(i), a.crsim(i));
        sc.point(i, sc.sh - sc.sh * quotient(c2, a.pwrsp(i, 0) * a.pwrsp(i, 1)));
    }
}

// ---- Values as the saved file holds them ---------------------------------------------------

// The height of a value of the screen's view, the value in the saved file's unit.
double valueY(const Screen& sc, double v) {
    const Analyzer& a = sc.a;
    if (sc.branch == Branch::Coh) return sc.sh - sc.sh * v;
    const int scaleCh = sc.branch == Branch::Spec ? sc.ch : sc.branch == Branch::Xfer ? 2 : 3;
    const double range = a.vrange[static_cast<std::size_t>(scaleCh)];
    switch (sc.view) {
    case View::Mag:
        if (a.ylog) {
            const double decibels = sc.branch == Branch::Xfer ? 20 : 10;
            return sc.dbY(sc.sh / (60 + 2 * sc.g), decibels * logOf(v), scaleCh);
        }
        return (sc.sh - 10) - sc.sh / range * v;
    case View::Phase:
        return sc.yc - sc.yc / 200 * v;
    case View::Real:
    case View::Imag:
        return sc.yc - sc.yc / range * v;
    case View::Unwrapped:
    case View::GroupDelay: {
        const double mid = (sc.range.top + sc.range.bottom) / 2;
        const double half = (sc.range.top - sc.range.bottom) / 2;
        return sc.yc - sc.yc * (v - mid) / half;
    }
    case View::Other:
        break;
    }
    return kNaN;
}

// ---- Reference traces ----------------------------------------------------------------------

// Whether a stored trace shows what screen s shows: the same function and view.
bool matches(const ReferenceTrace& t, const Analyzer& a, int s) {
    const auto u = static_cast<std::size_t>(s);
    return t.caption == a.panel.lblmode[u].caption && t.view == a.panel.lblm[u].caption;
}

// The trace the screen is shown as a difference to, or null: the chosen one, when it matches
// the screen line for line.
const ReferenceTrace* divisorOf(const Screen& sc) {
    const Analyzer& a = sc.a;
    const int slot = a.references.difference();
    const bool spectral =
        sc.branch == Branch::Spec || sc.branch == Branch::Crsp || sc.branch == Branch::Xfer;
    if (!spectral || slot < 0 || !a.references.used(slot)) return nullptr;
    const ReferenceTrace& t = a.references.trace(slot);
    const bool sameLines = t.lastLine() == a.nline && std::abs(t.df - a.df) <= 1e-9 * a.df;
    return matches(t, a, sc.s) && sameLines ? &t : nullptr;
}

// The live value against the stored one: their ratio for a magnitude (0 dB where they agree),
// the difference for every other view (a phase difference wrapped to ±180°).
double against(View view, double live, double stored) {
    switch (view) {
    case View::Mag:
        return live / stored;
    case View::Phase:
        return std::remainder(live - stored, 360.0);
    default:
        return live - stored;
    }
}

// The shown traces that match the screen, in their colours, over the live trace.
void drawReferences(const Screen& sc, Surface& surface) {
    const Analyzer& a = sc.a;
    const int row = a.xlog == 1 ? 1 : 0;
    auto xAt = [&](double line) {
        const int k = std::min(static_cast<int>(line), a.nline - 1);
        const double part = line - k;
        return a.plotxl(row, k) + part * (a.plotxl(row, k + 1) - a.plotxl(row, k));
    };
    for (int slot = 0; slot < ReferenceTraces::kSlots; ++slot) {
        if (!a.references.used(slot) || !a.references.shown(slot)) continue;
        const ReferenceTrace& t = a.references.trace(slot);
        if (!matches(t, a, sc.s) || !(t.df > 0)) continue;
        const Rgb colour = a.references.colour(slot);
        bool joined = false;
        double x0 = 0, y0 = 0;
        for (std::size_t j = 1; j < t.values.size(); ++j) {
            const double line = static_cast<double>(j) * t.df / a.df;
            if (line > a.nline) break;
            const double x = xAt(line);
            const double y = valueY(sc, t.values[j]);
            const bool here = std::isfinite(y) && std::isfinite(x);
            if (here && joined) {
                Segment seg{x0, y0, x, y};
                if (clipLine(seg, 0, 0, sc.sw - 10, sc.sh - 10))
                    surface.line(seg.x1, seg.y1, seg.x2, seg.y2, colour);
            }
            joined = here;
            x0 = x;
            y0 = y;
        }
    }
}

// Whether the screen is drawn from the values its saved file would hold (smoothed when a
// smoothing is on) rather than from the analysis buffers directly: the smoothed spectra and the
// views only those values have. Octave bands sum the lines as analyzed.
bool drawnFromValues(const Screen& sc) {
    const Analyzer& a = sc.a;
    if (sc.branch != Branch::Spec && sc.branch != Branch::Crsp && sc.branch != Branch::Xfer)
        return false;
    if (sc.view == View::Unwrapped || sc.view == View::GroupDelay || divisorOf(sc)) return true;
    const bool bands = sc.branch == Branch::Spec && sc.view == View::Mag && a.ylog && a.octave == 1;
    return a.smoothing > 0 && !bands;
}

// One value per line, NaN where the file would hold an error text or the blanking hides it.
std::vector<double> shownValues(Screen& sc) {
    Analyzer& a = sc.a;
    FrameColumns& table = a.shownvalues[static_cast<std::size_t>(sc.s)];
    table = frameColumns(a.shownframe(sc.s));
    std::vector<double> values(static_cast<std::size_t>(a.nline) + 1, kNaN);
    if (!table.columns.empty())
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = frameCellNumber(table.columns[0][i]);
    if (const ReferenceTrace* divisor = divisorOf(sc)) {
        // The cursor reads the difference too: it is what the screen shows.
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = against(sc.view, values[i], divisor->values[i]);
            if (!table.columns.empty())
                table.columns[0][i] = FrameCell{values[i], 1, false, std::isfinite(values[i])};
        }
    }
    if (sc.branch == Branch::Xfer)
        for (int i = 0; i <= a.nline; ++i)
            if (a.lineblanked(i)) values[static_cast<std::size_t>(i)] = kNaN;
    return values;
}

void valuePoints(Screen& sc, const std::vector<double>& values) {
    Analyzer& a = sc.a;
    for (int i = 0; i <= a.nline; ++i) sc.point(i, valueY(sc, values[static_cast<std::size_t>(i)]));
    // The overall value is the total of the lines as analyzed, smoothed or not.
    if (sc.branch == Branch::Spec && sc.view == View::Mag) {
        a.ovall = 0;
        for (int i = 0; i <= a.nline; ++i) a.ovall += a.pwrsp(i, sc.ch);
    }
}

void drawScreen(Analyzer& a, int s) {
    const auto si = static_cast<std::size_t>(s);
    const int ch = a.dispch[si];
    const Branch branch = branchOf(a.dispmode[si], ch);
    const View view = viewOf(a.panel.lblm[si].caption);
    a.shownvalues[si].columns.clear();
    const bool viewed = branch == Branch::Spec || branch == Branch::Crsp || branch == Branch::Xfer;
    // A spectral function without a view it knows how to show is left as it was, like any
    // other combination the table does not list.
    if (branch == Branch::None || (viewed && view == View::Other)) return;

    Surface& surface = a.picfore(s);
    Screen sc{a,
              s,
              ch,
              branch,
              view,
              surface.scaleWidth(),
              surface.scaleHeight(),
              a.ycentre[si],
              a.ylogdb,
              a.unitval == 1 ? "V" : "U",
              {}};
    const bool fromValues = drawnFromValues(sc);
    std::vector<double> values;
    if (fromValues) {
        values = shownValues(sc);
        if (view == View::Unwrapped) sc.range = roundRange(values, false, false, 180);
        if (view == View::GroupDelay) sc.range = roundRange(values, true, true, 1);
    }
    horizontalLabels(sc);
    const std::vector<DecadeMark> decades = decadesOf(sc);
    decadeLabels(sc, decades);
    verticalLabels(sc);

    switch (fromValues ? Branch::None : branch) {
    case Branch::Time:
        timePoints(sc);
        break;
    case Branch::Corr:
        a.autocorr(s);
        autocorrPoints(sc);
        break;
    case Branch::CrossCorr:
        a.crosscorr(s);
        break;
    case Branch::Spec:
        specPoints(sc);
        break;
    case Branch::Crsp:
        crossPoints(sc, false);
        break;
    case Branch::Xfer:
        crossPoints(sc, true);
        for (int i = 0; i <= a.nline; ++i)
            if (a.lineblanked(i)) sc.point(i, kNaN);
        break;
    case Branch::Coh:
        coherencePoints(sc);
        break;
    case Branch::Nyq:
        a.nyquistplot(s);
        return;
    case Branch::None:
        if (!fromValues) return;
        valuePoints(sc, values);
        break;
    }

    if (branch == Branch::Time || branch == Branch::Corr || branch == Branch::CrossCorr) {
        a.plottime(s);
        return;
    }
    // Every point is ready, so clearing and drawing follow each other directly.
    surface.cls();
    if (branch != Branch::Coh && view != View::Mag)
        surface.line(0, sc.yc, sc.sw, sc.yc, colours::grey);
    for (const auto& d : decades) surface.line(d.x, 0, d.x, sc.sh - 10, colours::grey);
    // Stored traces lie under the live one, and make no sense over a difference.
    if (!divisorOf(sc)) drawReferences(sc, surface);
    a.plotfreq(s);
}

} // namespace

void Analyzer::drawscreens() {
    drawScreen(*this, 0);
    drawScreen(*this, 1);
    searchreadout();
}

} // namespace tavo
