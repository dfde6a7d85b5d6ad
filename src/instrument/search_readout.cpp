// The search cursor readout: the value under the cursor of each shown screen, with its
// position, its unit and the yellow cursor lines crossing at the plotted point.
#include "analysis/power_spectra.h"
#include "core/number_text.h"
#include "files/frame_rows.h"
#include "instrument/analyzer.h"

#include <cmath>
#include <optional>
#include <string>

namespace tavo {

namespace {

enum class Failure { none, divisionByZero, overflow, illegal };

// How the horizontal position reads and where the cursor lines go.
enum class Axis { time, lag, line, nyquist };

struct Reading {
    Axis axis = Axis::time;
    double x = 0;         // the value; on a dB scale the value before its logarithm
    double d = 1;         // the divisor in force while the value was computed
    bool divides = false; // whether the value was divided by d
    double decibels = 0;  // 10 or 20 on a dB scale: the readout is decibels * log10(x)
};

// A zero divisor fails the division whatever the dividend (0/0 included); a result or a
// divisor that is no longer a finite number fails as too large, or as undefined for NaN.
Failure classify(double x, double d, bool divides) {
    if (divides && d == 0) return Failure::divisionByZero;
    if (std::isfinite(x) && std::isfinite(d)) return Failure::none;
    if (d == 0) return Failure::divisionByZero;
    if (std::isnan(x) || std::isnan(d)) return Failure::illegal;
    return Failure::overflow;
}

const char* failureText(Failure f) {
    switch (f) {
    case Failure::divisionByZero:
        return "Err_DivisionByZero";
    case Failure::overflow:
        return "Err_Over flow";
    default:
        return "Err_Illegal function call";
    }
}

Reading plain(Axis axis, double x) {
    return {axis, x, 1, false};
}
Reading divided(Axis axis, double x, double d) {
    return {axis, x, d, true};
}
// A magnitude read in dB when ylog is on: the value itself is checked before the logarithm,
// which would turn a failed value into a number (safelog10 reads NaN as -32767).
Reading scaled(Reading r, bool ylog, double decibels) {
    if (ylog) r.decibels = decibels;
    return r;
}

// The phase of a finite value; a part that is not a number leaves the phase undefined (NaN),
// an infinite one makes it too large (infinity), so that the readout reads the failure.
double finitePhase(double re, double im) {
    if (std::isfinite(re) && std::isfinite(im)) return phasedeg(re, im);
    if (std::isnan(re) || std::isnan(im)) return std::nan("");
    return HUGE_VAL;
}

// The value of a screen drawn from the values its saved file holds (a smoothed spectrum, a
// view only those values have, a difference to a stored trace): what it was drawn from.
std::optional<Reading> valueReading(const Analyzer& a, int i, const std::string& mode,
                                    const std::string& view) {
    const FrameColumns& table = a.shownvalues[static_cast<std::size_t>(i)];
    if (table.columns[0].size() <= static_cast<std::size_t>(a.searchline)) return std::nullopt;
    const FrameCell& c = table.columns[0][static_cast<std::size_t>(a.searchline)];
    Reading r{Axis::line, c.inputsValid ? c.x : std::nan(""), c.divisor, c.divides};
    return view == "MAG" ? scaled(r, a.ylog, mode == "XFER" ? 20 : 10) : r;
}

// The value of screen i at the cursor, or nothing for a mode, channel and view that the
// screen cannot show (the readout then leaves that screen alone).
std::optional<Reading> reading(const Analyzer& a, int i) {
    const auto u = static_cast<std::size_t>(i);
    const std::string& mode = a.dispmode[u];
    const std::string& view = a.panel.lblm[u].caption;
    const int c = a.dispch[u];
    if (!a.shownvalues[u].columns.empty()) return valueReading(a, i, mode, view);
    const int p = a.searchpos;
    const int l = a.searchline;
    const int half = a.npoint / 2;

    if (c == 0 || c == 1) {
        if (mode == "TIME") return plain(Axis::time, a.wave(p, c));
        if (mode == "CORR") {
            const double d = a.corrbuf(half, c);
            return divided(Axis::lag, a.corrbuf(p, c) / d, d);
        }
        if (mode != "SPEC") return std::nullopt;
        if (view == "MAG") {
            // linebuf holds band totals only where the renderer grouped the lines into octaves.
            const bool bands = a.octave == 1 && a.ylog;
            const double power = bands ? a.linebuf(l, c) : a.pwrsp(l, c);
            return scaled(plain(Axis::line, power), a.ylog, 10);
        }
        if (view == "PHASE") return plain(Axis::line, finitePhase(a.specre(l, c), -a.specim(l, c)));
        if (view == "REAL") return plain(Axis::line, a.specre(l, c));
        if (view == "IMAG") return plain(Axis::line, -a.specim(l, c));
        return std::nullopt;
    }
    if (c != 2) return std::nullopt;

    const double re = a.crsre(l);
    const double im = a.crsim(l);
    if (mode == "CORR") return divided(Axis::lag, a.corrbuf(p, 2) / a.pwrsum, a.pwrsum);
    if (mode == "nyq") return plain(Axis::nyquist, 0);
    if (mode == "CRSP") {
        if (view == "MAG")
            return scaled(plain(Axis::line, std::sqrt(re * re + im * im)), a.ylog, 10);
        if (view == "PHASE") return plain(Axis::line, finitePhase(re, im));
        if (view == "REAL") return plain(Axis::line, re);
        if (view == "IMAG") return plain(Axis::line, im);
        return std::nullopt;
    }
    if (mode == "XFER") {
        const double d = a.pwrsp(l, 0);
        if (view == "MAG")
            return scaled(divided(Axis::line, std::sqrt(re * re + im * im) / d, d), a.ylog, 20);
        // The transfer function's phase is that of the cross spectrum: no division by ChA's
        // power takes place, so only the cross spectrum itself can make it fail.
        if (view == "PHASE") return plain(Axis::line, finitePhase(re, im));
        if (view == "REAL") return divided(Axis::line, re / d, d);
        if (view == "IMAG") return divided(Axis::line, im / d, d);
        return std::nullopt;
    }
    if (mode == "COH") {
        const double d = a.pwrsp(l, 0) * a.pwrsp(l, 1);
        return divided(Axis::line, crossPowerSquare(re, im) / d, d);
    }
    return std::nullopt;
}

} // namespace

void Analyzer::searchreadout() {
    const int p = searchpos;
    const int l = searchline;
    // Before the first frame set-up, or with a cursor outside the frame, nothing is read.
    if (wave.empty() || p < 0 || p > lastpt || l < 0 || l > nline) return;
    const int half = npoint / 2;
    const int row = xlog != 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (i == 1 && !panel.picback[1].visible) break;
        const std::optional<Reading> r = reading(*this, i);
        if (!r) continue;

        std::string v;
        if (r->axis == Axis::nyquist) {
            v = nyqreadout();
        } else {
            const Failure f = classify(r->x, r->d, r->divides);
            const double x = r->decibels != 0 ? r->decibels * safelog10(r->x) : r->x;
            v = f == Failure::none ? fmtsi(x) : std::string(failureText(f)) + "  ";
        }

        const std::string& unit = panel.lbldim[u].caption;
        Label& label = panel.lblsearch[u];
        Line& across = panel.linesx[u];
        Line& down = panel.linesy[u];
        switch (r->axis) {
        case Axis::time:
        case Axis::lag: {
            const double t = r->axis == Axis::time ? dt * p : dt * (p - half);
            label.caption = "X=" + fmtsi(t) + "sec            Y=" + v + unit;
            across.x1 = across.x2 = plotx(p);
            down.y1 = down.y2 = ploty(p, i);
            break;
        }
        case Axis::line:
            label.caption = "X=" + fmtsi(df * l) + "Hz            Y=" + v + unit;
            across.x1 = across.x2 = plotxl(row, l);
            down.y1 = down.y2 = ploty(l, i);
            break;
        case Axis::nyquist:
            label.caption = fmtsi(df * l) + "Hz  " + v;
            across.x1 = across.x2 = ploty2(l, i);
            down.y1 = down.y2 = ploty(l, i);
            break;
        }
    }
}

std::string Analyzer::nyqreadout() const {
    const int l = searchline;
    if (pwrsp.empty() || l < 0 || l > nline) return {};
    const double a = pwrsp(l, 0);
    auto part = [a](double dividend) {
        const double r = dividend / a;
        const Failure f = classify(r, a, true);
        return f == Failure::none ? fmtE(r) : std::string(failureText(f));
    };
    return "REAL:" + part(crsre(l)) + "  IMAG:" + part(crsim(l));
}

} // namespace tavo
