// The SAVE button and the frame writer: one comma-separated text file per screen, in the
// text data grammar, so a saved time frame loads again as a one-channel file.
#include "files/frame_writer.h"

#include "core/analyzer.h"
#include "core/busy_pointer.h"
#include "core/number_text.h"
#include "files/file_error.h"
#include "files/save_chooser.h"
#include "files/save_target.h"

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

std::string frameValueText(double x, double d, bool divides, bool inputsValid) {
    if (!inputsValid) return "Err_Illegal function call";
    if (divides && d == 0) return "Err_DivisionByZero";
    if (!std::isfinite(x)) return d == 0 ? "Err_DivisionByZero" : "Err_Over flow";
    return gtext(x);
}

// ---- Handlers ----------------------------------------------------------------------------

void Analyzer::cmdsave_click() {
    outcancel = true;
    {
        SaveChooser chooser(*this);
        chooser.setPattern("*.*");
        host().chooseSaveFiles(chooser);
    }
    BusyPointer busy(host());
    if (outcancel) return;
    if (outsel[0] && panel.picback[0].visible) saveframe(0);
    // Frame2 while only one screen is shown: there is no curve to save.
    if (outsel[1] && panel.picback[1].visible) saveframe(1);
}

void Analyzer::saveframe(int s) {
    const std::string& name = outfile[static_cast<std::size_t>(s)];
    if (name.empty() || name.back() == '/') return;

    auto retry = [this](int code) {
        return host().message("Error " + std::to_string(code), SaveChooser::caption,
                              MessageIcon::Warning,
                              MessageButtons::RetryCancel) == MessageAnswer::Retry;
    };
    // Only a plain file is worth the overwrite question; a folder, a pipe or a device in the
    // name's place is reported at once and left alone.
    for (;;) {
        int error = 0;
        const TargetKind kind = inspectTarget(name, error);
        if (kind == TargetKind::File) {
            const MessageAnswer answer = host().message(
                name + "\nこのファイルはすでに存在します\n上書きしますか？",
                std::string(SaveChooser::caption) + " (Frame" + std::to_string(s + 1) + ")",
                MessageIcon::Question, MessageButtons::YesNo);
            if (answer != MessageAnswer::Yes) return;
            break;
        }
        if (kind == TargetKind::Missing) break;
        const int code =
            kind == TargetKind::NotAFile ? fileerror::kAccess : fileErrorCode(error, name);
        if (!retry(code)) return;
    }

    const std::string& mode = dispmode[static_cast<std::size_t>(s)];
    std::string text = std::string(kCaption) + kLineEnd;
    if (mode == "TIME" || mode == "CORR") {
        text += std::string("//sampling[Hz]") + kLineEnd;
        text += frameValueText(1 / dt, dt, true, allNumbers({dt})) + kLineEnd;
        text += std::string("//N[point]") + kLineEnd;
        text += "//" + std::to_string(npoint) + kLineEnd;
    } else {
        text += std::string("//f[Hz]") + kLineEnd;
        text += frameValueText(df, 1, false, allNumbers({df})) + kLineEnd;
        text += std::string("//K[line]") + kLineEnd;
        text += "//" + std::to_string(nline) + kLineEnd;
    }
    framerows(s);
    for (const auto& row : outrows) text += row + kLineEnd;

    writeTarget(name, text, retry);
}

void Analyzer::framerows(int s) {
    const auto su = static_cast<std::size_t>(s);
    const std::string& mode = dispmode[su];
    const int ch = dispch[su];
    const std::string& m = panel.lblmode[su].caption;
    const std::string& v = panel.lblm[su].caption;
    const bool timeMode = mode == "TIME" || mode == "CORR";
    const int last = timeMode ? lastpt : nline;
    outrows.assign(static_cast<std::size_t>(last) + 2, std::string());
    auto row = [&](int r) -> std::string& { return outrows[static_cast<std::size_t>(r) + 1]; };
    const bool single = ch == 0 || ch == 1;
    const bool cross = ch == 2;

    // Each row is computed on its own, so one failed value costs only its own row.
    auto fill = [&](const std::string& heading, auto value) {
        row(-1) = heading;
        for (int r = 0; r <= last; ++r) row(r) = value(r);
    };
    auto plain = [](double x, std::initializer_list<double> in) {
        return frameValueText(x, 1, false, allNumbers(in));
    };
    auto ratio = [](double num, double d, std::initializer_list<double> in) {
        return frameValueText(num / d, d, true, allNumbers(in));
    };
    const std::string head = m + "_" + v;

    if (mode == "TIME" && single) {
        fill(head + "[V]", [&](int r) { return plain(wave(r, ch), {wave(r, ch)}); });
    } else if (mode == "CORR" && (single || cross)) {
        const double d = single ? corrbuf(npoint / 2, ch) : pwrsum;
        fill(head + "[V]", [&](int r) {
            const double x = corrbuf(r, ch);
            return ratio(x, d, {x, d});
        });
    } else if (mode == "SPEC" && single) {
        auto re = [&](int r) { return specre(r, ch); };
        auto im = [&](int r) { return specim(r, ch); };
        if (v == "MAG")
            fill(head + "[V^2]", [&](int r) { return plain(pwrsp(r, ch), {pwrsp(r, ch)}); });
        else if (v == "PHASE")
            fill(head + "[deg]", [&](int r) {
                return plain(phasedeg(re(r), -im(r)), {re(r), im(r)});
            });
        else if (v == "REAL")
            fill(head + "[V]", [&](int r) { return plain(re(r), {re(r)}); });
        else if (v == "IMAG")
            fill(head + "[V]", [&](int r) { return plain(-im(r), {im(r)}); });
    } else if (mode == "CRSP" && cross) {
        if (v == "MAG")
            fill(head + "[V^2]", [&](int r) {
                const double cr = crsre(r), ci = crsim(r);
                return plain(std::sqrt(cr * cr + ci * ci), {cr, ci});
            });
        else if (v == "PHASE")
            fill(head + "[deg]", [&](int r) {
                return plain(phasedeg(crsre(r), crsim(r)), {crsre(r), crsim(r)});
            });
        else if (v == "REAL")
            fill(head + "[V^2]", [&](int r) { return plain(crsre(r), {crsre(r)}); });
        else if (v == "IMAG")
            fill(head + "[V^2]", [&](int r) { return plain(crsim(r), {crsim(r)}); });
    } else if (mode == "XFER" && cross) {
        if (v == "MAG")
            fill(head, [&](int r) {
                const double cr = crsre(r), ci = crsim(r), p = pwrsp(r, 0);
                return ratio(std::sqrt(cr * cr + ci * ci), p, {cr, ci, p});
            });
        else if (v == "PHASE")
            // The phase needs no division: where ChA has no power it reads 0, as on screen.
            fill(head + "[deg]", [&](int r) {
                const double cr = crsre(r), ci = crsim(r), p = pwrsp(r, 0);
                return frameValueText(phasedeg(cr, ci), p, false, allNumbers({cr, ci, p}));
            });
        else if (v == "REAL")
            fill(head, [&](int r) {
                return ratio(crsre(r), pwrsp(r, 0), {crsre(r), pwrsp(r, 0)});
            });
        else if (v == "IMAG")
            fill(head, [&](int r) {
                return ratio(crsim(r), pwrsp(r, 0), {crsim(r), pwrsp(r, 0)});
            });
    } else if (mode == "COH" && cross) {
        fill(head, [&](int r) {
            const double cr = crsre(r), ci = crsim(r), p0 = pwrsp(r, 0), p1 = pwrsp(r, 1);
            return ratio(cr * cr + ci * ci, p0 * p1, {cr, ci, p0, p1});
        });
    } else if (mode == "nyq" && cross) {
        fill(std::string("Nyquist") + kLineEnd + "XFER_REAL,XFER_IMAG", [&](int r) {
            const double p = pwrsp(r, 0);
            return ratio(crsre(r), p, {crsre(r), p}) + "," + ratio(crsim(r), p, {crsim(r), p});
        });
    }
}

} // namespace tavo
