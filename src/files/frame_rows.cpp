/*
 * Turns one screen's analysis buffers into the text of a saved frame file. frameColumns picks the
 * values by mode, channel and view as cells that keep their divisor and input validity, and
 * frameRows renders each row as comma-joined cell texts under a heading. frameFileHead writes the
 * caption and the sampling or line-spacing lines, and frameFileText joins head and rows with CR
 * LF. Error texts are decided only when a cell is rendered, so frameCellNumber reports NaN exactly
 * where the text is an error.
 */
#include "files/frame_rows.h"

#include "analysis/power_spectra.h"

#include "analysis/group_delay.h"
#include "core/frame_constants.h"
#include "core/number_helpers.h"
#include "core/number_text.h"

#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>

namespace tavo {

// The checks run in order: invalid input wins over division by zero, which wins over overflow. A
// non-finite x with d == 0 still reads as division by zero, while a non-finite x with d == 2 gives
// Err_Over flow.
std::string frameValueText(double x, double d, bool divides, bool inputsValid) {
    if (!inputsValid) return "Err_Illegal function call";
    if (divides && d == 0) return "Err_DivisionByZero";
    if (!std::isfinite(x)) return d == 0 ? "Err_DivisionByZero" : "Err_Over flow";
    return gtext(x);
}

namespace {

constexpr const char* kLineEnd = "\r\n";

// NaN is the only input that marks a cell invalid; infinities pass here and are caught later as
// non-finite results.
bool allNumbers(std::initializer_list<double> inputs) {
    for (double v : inputs)
        if (std::isnan(v)) return false;
    return true;
}

} // namespace

std::string frameCellText(const FrameCell& c) {
    return frameValueText(c.x, c.divisor, c.divides, c.inputsValid);
}

bool isTimeMode(std::string_view mode) {
    return mode == "TIME" || mode == "CORR";
}

double frameCellNumber(const FrameCell& c) {
    // The same three checks as frameValueText, so the number is NaN exactly where the saved text
    // would be an error.
    const bool shown = c.inputsValid && !(c.divides && c.divisor == 0) && std::isfinite(c.x);
    return shown ? c.x : std::numeric_limits<double>::quiet_NaN();
}

FrameColumns frameColumns(const FrameData& d) {
    const std::string_view mode = d.mode;
    const int ch = d.ch;
    const std::string_view v = d.view;
    // Time modes have npoint rows (0 … npoint − 1) and frequency modes nline + 1 rows (0 … nline):
    // npoint 1024 gives 1024 rows, nline 400 gives 401.
    const long long last = isTimeMode(mode) ? d.npoint - 1 : d.nline;
    FrameColumns out;
    const bool single = ch == 0 || ch == 1;
    const bool cross = ch == 2;

    // Each cell is computed on its own, so one failed value costs only its own cell.
    auto column = [&](auto value) {
        std::vector<FrameCell> cells(static_cast<std::size_t>(last) + 1);
        for (std::size_t r = 0; r < cells.size(); ++r) cells[r] = value(r);
        out.columns.push_back(std::move(cells));
    };
    // A matching branch calls fill once, so heading is that mode's heading and columns holds one
    // column. A pair matching no branch leaves both empty.
    auto fill = [&](const std::string& heading, auto value) {
        out.heading = heading;
        column(value);
    };
    auto plain = [](double x, std::initializer_list<double> in) {
        return FrameCell{x, 1, false, allNumbers(in)};
    };
    auto ratio = [](double num, double div, std::initializer_list<double> in) {
        return FrameCell{num / div, div, true, allNumbers(in)};
    };
    const std::string head = std::string(d.caption) + "_" + std::string(v);
    const double* crsre = d.crsre;
    const double* crsim = d.crsim;

    if (mode == "TIME" && single) {
        const double* w = d.wave[ch];
        fill(head + "[V]", [&](std::size_t r) { return plain(w[r], {w[r]}); });
    } else if (mode == "CORR" && (single || cross)) {
        const double* c = d.corrbuf[ch];
        // A single channel is divided by its own entry c[npoint / 2] and the cross pair by pwrsum;
        // a zero divisor turns every cell into Err_DivisionByZero.
        const double div = single ? c[d.npoint / 2] : d.pwrsum;
        fill(head + "[V]", [&](std::size_t r) { return ratio(c[r], div, {c[r], div}); });
    } else if (mode == "SPEC" && single) {
        const double* re = d.specre[ch];
        const double* im = d.specim[ch];
        const double* p = d.pwrsp[ch];
        if (v == "MAG")
            fill(head + "[V^2]", [&](std::size_t r) { return plain(p[r], {p[r]}); });
        else if (v == "PHASE")
            fill(head + "[deg]", [&](std::size_t r) {
                // The phase is taken of the conjugate, matching the IMAG view, which also saves
                // −im.
                return plain(phasedeg(re[r], -im[r]), {re[r], im[r]});
            });
        else if (v == "REAL")
            fill(head + "[V]", [&](std::size_t r) { return plain(re[r], {re[r]}); });
        else if (v == "IMAG")
            fill(head + "[V]", [&](std::size_t r) { return plain(-im[r], {im[r]}); });
    } else if (mode == "CRSP" && cross) {
        if (v == "MAG")
            fill(head + "[V^2]", [&](std::size_t r) {
                const double cr = crsre[r], ci = crsim[r];
                return plain(std::sqrt(cr * cr + ci * ci), {cr, ci});
            });
        else if (v == "PHASE")
            fill(head + "[deg]", [&](std::size_t r) {
                return plain(phasedeg(crsre[r], crsim[r]), {crsre[r], crsim[r]});
            });
        else if (v == "REAL")
            fill(head + "[V^2]", [&](std::size_t r) { return plain(crsre[r], {crsre[r]}); });
        else if (v == "IMAG")
            fill(head + "[V^2]", [&](std::size_t r) { return plain(crsim[r], {crsim[r]}); });
    } else if (mode == "XFER" && cross) {
        const double* pa = d.pwrsp[0];
        if (v == "MAG")
            fill(head, [&](std::size_t r) {
                const double cr = crsre[r], ci = crsim[r], p = pa[r];
                return ratio(std::sqrt(cr * cr + ci * ci), p, {cr, ci, p});
            });
        else if (v == "PHASE")
            // The phase needs no division: where ChA has no power it reads 0, as on screen.
            fill(head + "[deg]", [&](std::size_t r) {
                const double cr = crsre[r], ci = crsim[r], p = pa[r];
                // p rides along only as the divisor, so a non-finite phase where p == 0 still
                // reads as division by zero.
                return FrameCell{phasedeg(cr, ci), p, false, allNumbers({cr, ci, p})};
            });
        else if (v == "REAL")
            fill(head, [&](std::size_t r) { return ratio(crsre[r], pa[r], {crsre[r], pa[r]}); });
        else if (v == "IMAG")
            fill(head, [&](std::size_t r) { return ratio(crsim[r], pa[r], {crsim[r], pa[r]}); });
        else if (v == "UNWRAPPED" || v == "GROUPDELAY") {
            // Each cross-spectrum line is divided by ChA's power; a zero power gives a non-finite
            // h, and each cell's validity then comes from GroupDelay.
            std::vector<std::complex<double>> h(static_cast<std::size_t>(last) + 1);
            for (std::size_t r = 0; r < h.size(); ++r)
                h[r] = std::complex<double>(crsre[r], crsim[r]) / pa[r];
            GroupDelay g;
            g.update(h.data(), static_cast<std::size_t>(last), d.df);
            if (v == "UNWRAPPED")
                fill(head + "[deg]", [&](std::size_t r) {
                    return FrameCell{g.phaseDegrees()[r], 1, false, g.phaseValid(r)};
                });
            else
                fill(head + "[ms]", [&](std::size_t r) {
                    return FrameCell{g.delayMs()[r], 1, false, g.delayValid(r)};
                });
        }
    } else if (mode == "COH" && cross) {
        const double* pa = d.pwrsp[0];
        const double* pb = d.pwrsp[1];
        fill(head, [&](std::size_t r) {
            const double cr = crsre[r], ci = crsim[r], p0 = pa[r], p1 = pb[r];
            // Both channels' powers multiply into one divisor, so either power at zero makes the
            // cell Err_DivisionByZero.
            return ratio(crossPowerSquare(cr, ci), p0 * p1, {cr, ci, p0, p1});
        });
    } else if (mode == "nyq" && cross) {
        const double* pa = d.pwrsp[0];
        // The heading holds a CR LF and so spans two file lines; the second column, added without
        // fill, keeps that heading.
        fill(std::string("Nyquist") + kLineEnd + "XFER_REAL,XFER_IMAG", [&](std::size_t r) {
            return ratio(crsre[r], pa[r], {crsre[r], pa[r]});
        });
        column([&](std::size_t r) { return ratio(crsim[r], pa[r], {crsim[r], pa[r]}); });
    }
    return out;
}

std::vector<std::string> frameRows(const FrameData& d) {
    const long long last = isTimeMode(d.mode) ? d.npoint - 1 : d.nline;
    const FrameColumns table = frameColumns(d);
    // A pair without rows still gives the file its heading and value lines, all empty.
    if (table.columns.empty()) return std::vector<std::string>(static_cast<std::size_t>(last) + 2);
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(last) + 2);
    rows.push_back(table.heading);
    for (std::size_t r = 0; r <= static_cast<std::size_t>(last); ++r) {
        std::string row;
        for (const auto& cells : table.columns) {
            // Comparing addresses rather than contents puts a comma before every column but the
            // first.
            if (&cells != &table.columns.front()) row += ",";
            row += frameCellText(cells[r]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string frameFileHead(const FrameData& d) {
    std::string text = std::string(kCaption) + kLineEnd;
    if (isTimeMode(d.mode)) {
        text += std::string("//sampling[Hz]") + kLineEnd;
        // The sampling rate is 1 / dt: a dt of 0 prints Err_DivisionByZero and a NaN dt prints
        // Err_Illegal function call.
        text += frameValueText(1 / d.dt, d.dt, true, allNumbers({d.dt})) + kLineEnd;
        text += std::string("//N[point]") + kLineEnd;
        text += "//" + std::to_string(d.npoint) + kLineEnd;
    } else {
        text += std::string("//f[Hz]") + kLineEnd;
        text += frameValueText(d.df, 1, false, allNumbers({d.df})) + kLineEnd;
        text += std::string("//K[line]") + kLineEnd;
        text += "//" + std::to_string(d.nline) + kLineEnd;
    }
    return text;
}

std::string frameFileText(const FrameData& d) {
    std::string text = frameFileHead(d);
    for (const auto& row : frameRows(d)) text += row + kLineEnd;
    return text;
}

} // namespace tavo
