#include "files/frame_rows.h"

#include "core/analyzer.h"
#include "files/frame_writer.h"

#include <cmath>
#include <initializer_list>

namespace tavo {

namespace {

constexpr const char* kLineEnd = "\r\n";

bool allNumbers(std::initializer_list<double> inputs) {
    for (double v : inputs)
        if (std::isnan(v)) return false;
    return true;
}

} // namespace

bool isTimeMode(std::string_view mode) {
    return mode == "TIME" || mode == "CORR";
}

std::vector<std::string> frameRows(const FrameData& d) {
    const std::string_view mode = d.mode;
    const int ch = d.ch;
    const std::string_view v = d.view;
    const long long last = isTimeMode(mode) ? d.npoint - 1 : d.nline;
    std::vector<std::string> rows;
    const bool single = ch == 0 || ch == 1;
    const bool cross = ch == 2;

    // Each row is computed on its own, so one failed value costs only its own row.
    auto fill = [&](const std::string& heading, auto value) {
        rows.reserve(static_cast<std::size_t>(last) + 2);
        rows.push_back(heading);
        for (long long r = 0; r <= last; ++r) rows.push_back(value(static_cast<std::size_t>(r)));
    };
    auto plain = [](double x, std::initializer_list<double> in) {
        return frameValueText(x, 1, false, allNumbers(in));
    };
    auto ratio = [](double num, double div, std::initializer_list<double> in) {
        return frameValueText(num / div, div, true, allNumbers(in));
    };
    const std::string head = std::string(d.caption) + "_" + std::string(v);
    const double* crsre = d.crsre;
    const double* crsim = d.crsim;

    if (mode == "TIME" && single) {
        const double* w = d.wave[ch];
        fill(head + "[V]", [&](std::size_t r) { return plain(w[r], {w[r]}); });
    } else if (mode == "CORR" && (single || cross)) {
        const double* c = d.corrbuf[ch];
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
                return frameValueText(phasedeg(cr, ci), p, false, allNumbers({cr, ci, p}));
            });
        else if (v == "REAL")
            fill(head, [&](std::size_t r) { return ratio(crsre[r], pa[r], {crsre[r], pa[r]}); });
        else if (v == "IMAG")
            fill(head, [&](std::size_t r) { return ratio(crsim[r], pa[r], {crsim[r], pa[r]}); });
    } else if (mode == "COH" && cross) {
        const double* pa = d.pwrsp[0];
        const double* pb = d.pwrsp[1];
        fill(head, [&](std::size_t r) {
            const double cr = crsre[r], ci = crsim[r], p0 = pa[r], p1 = pb[r];
            return ratio(cr * cr + ci * ci, p0 * p1, {cr, ci, p0, p1});
        });
    } else if (mode == "nyq" && cross) {
        const double* pa = d.pwrsp[0];
        fill(std::string("Nyquist") + kLineEnd + "XFER_REAL,XFER_IMAG", [&](std::size_t r) {
            const double p = pa[r];
            return ratio(crsre[r], p, {crsre[r], p}) + "," + ratio(crsim[r], p, {crsim[r], p});
        });
    }
    // A pair without rows still gives the file its heading and value lines, all empty.
    if (rows.empty()) rows.assign(static_cast<std::size_t>(last) + 2, std::string());
    return rows;
}

std::string frameFileHead(const FrameData& d) {
    std::string text = std::string(kCaption) + kLineEnd;
    if (isTimeMode(d.mode)) {
        text += std::string("//sampling[Hz]") + kLineEnd;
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
