// Stepping through a loaded file: the address bar cuts a frame, the playback timer moves on.
#include "files/file_error.h"
#include "files/file_messages.h"
#include "files/whole_recording.h"
#include "instrument/analyzer.h"
#include "measure/frame_alignment.h"

#include <string>

namespace tavo {

bool Analyzer::fileusable() const {
    if (filewhole) return filelast >= 0;
    return !filedata.empty() && filelast >= 0 && filedata.lbound0() <= 0 &&
           filedata.ubound0() >= filelast && filedata.lbound1() <= 0 && filedata.ubound1() >= 1;
}

bool Analyzer::fileframe(std::int64_t start, std::int64_t n, double* a, double* b) {
    if (!fileusable()) return false;
    if (delaycomp == 0) return filespan(start, n, a, b);
    return alignedFrame([this](std::int64_t from, std::int64_t count, double* x,
                               double* y) { return filespan(from, count, x, y); },
                        start, n, delaycomp, 1 / dt, a, b, alignscratch_);
}

void Analyzer::setdelaycomp(double ms) {
    delaycomp = ms;
    if (source == "file" && fileusable()) hsadress_change();
}

bool Analyzer::filespan(std::int64_t start, std::int64_t n, double* a, double* b) {
    if (filewhole) return filewhole->read(start, n, a, b);
    // The file is a circular recording: a frame running past its end continues at point 0.
    const std::int64_t span = std::int64_t{filelast} + 1;
    std::int64_t p = start % span;
    if (p < 0) p += span;
    for (std::int64_t i = 0; i < n; ++i) {
        a[i] = filedata(static_cast<int>(p), 0);
        b[i] = filedata(static_cast<int>(p), 1);
        if (++p == span) p = 0;
    }
    return true;
}

void Analyzer::filefault() {
    if (!filewhole) return;
    // A sample that is no finite number is told as the reader tells it at a load.
    const std::string why = filewhole->error() == fileerror::kOverflow
                                ? std::string(filetext::kNumberTooLarge)
                                : "Error " + std::to_string(filewhole->error());
    host().message(filewhole->failedName() + "\n" + why, filetext::kReadTitle, MessageIcon::Warning,
                   MessageButtons::Ok);
    filewhole.reset();
    nofile = true;
    cmdgene_click();
}

void Analyzer::addresssteps() {
    panel.hsadress.largeChange = filewhole ? npoint : 10;
}

void Analyzer::hsadress_change() {
    fileaddr = panel.hsadress.value();
    bool failed = false;
    if (fileusable() && fileaddr >= 0) {
        if (fileframe(fileaddr, npoint, wave.column(0), wave.column(1))) {
            for (int i = 0; i <= lastpt; ++i) {
                wave(i, 0) /= unitval;
                wave(i, 1) /= unitval;
            }
        } else {
            failed = true;
        }
    }
    if (filefs > 0) frametime = fileaddr / filefs;
    analyseframe();
    drawscreens();
    panel.lbladress.caption = std::to_string(fileaddr) + "point";
    if (failed) filefault();
}

void Analyzer::timred_timer() {
    if (trigstate == "wait" || paused || nofile) return;
    if (trigstate == "ON") {
        if (!trigseekfile()) return; // the search has moved fileaddr on
        if (trigmode == "SINGLE")
            trigstate = "wait";
        else if (trigmode == "ONEshot")
            cmdtrion_click();
    }
    if (panel.hsadress.value() == fileaddr)
        hsadress_change();
    else
        panel.hsadress.setValue(fileaddr);
    if (nofile) return; // the recording failed while the frame was read
    panel.lbladress.caption = std::to_string(fileaddr) + "point";
    // In 64 bits: an address near the end of a recording of 2^31 points must not wrap.
    std::int64_t next = std::int64_t{fileaddr} + npoint / 4;
    if (next > filelast) next -= std::int64_t{filelast} + 1;
    if (next > filelast) next %= std::int64_t{filelast} + 1;
    fileaddr = static_cast<std::int32_t>(next);
}

} // namespace tavo
