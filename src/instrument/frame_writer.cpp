// The SAVE button and the frame writer: one comma-separated text file per screen, in the
// text data grammar, so a saved time frame loads again as a one-channel file.
#include "instrument/frame_writer.h"

#include "core/busy_pointer.h"
#include "core/number_text.h"
#include "files/file_error.h"
#include "files/save_target.h"
#include "instrument/analyzer.h"
#include "instrument/save_chooser.h"

#include <cmath>

namespace tavo {

namespace {

constexpr const char* kLineEnd = "\r\n";

} // namespace

FrameData screenFrameData(const Analyzer& a, int s) {
    const auto su = static_cast<std::size_t>(s);
    FrameData d;
    d.mode = a.dispmode[su];
    d.ch = a.dispch[su];
    d.caption = a.panel.lblmode[su].caption;
    d.view = a.panel.lblm[su].caption;
    d.npoint = a.npoint;
    d.nline = a.nline;
    d.dt = a.dt;
    d.df = a.df;
    for (int c = 0; c < 2; ++c) {
        d.wave[c] = a.wave.column(c);
        d.specre[c] = a.specre.column(c);
        d.specim[c] = a.specim.column(c);
        d.pwrsp[c] = a.pwrsp.column(c);
    }
    d.crsre = a.crsre.data();
    d.crsim = a.crsim.data();
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = a.corrbuf.column(c);
    d.pwrsum = a.pwrsum;
    return d;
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

    auto retry = [this, &name](int code) {
        return host().fileMessage(name, "Error " + std::to_string(code), SaveChooser::caption,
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

    const FrameData data = smoothsave ? shownframe(s) : screenFrameData(*this, s);
    outrows = frameRows(data);
    std::string text = frameFileHead(data);
    for (const auto& row : outrows) text += row + kLineEnd;

    writeTarget(name, text, retry);
}

void Analyzer::framerows(int s) {
    outrows = frameRows(smoothsave ? shownframe(s) : screenFrameData(*this, s));
}

} // namespace tavo
