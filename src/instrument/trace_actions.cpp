/*
 * Carries out the reference-trace actions on an analyzer. The actions that can be refused check
 * their condition first (a free slot, a used slot, a readable frame file) and warn the user
 * through tell, returning −1 or false. The others pass straight to a.references and then redraw
 * the screens. Import reads the whole file into memory before parsing, stopping once it passes
 * kMostTraceFileBytes, and names the trace after the file.
 */
#include "instrument/trace_actions.h"

#include "core/text_pattern.h"
#include "files/input_file.h"
#include "files/save_target.h"
#include "instrument/analyzer.h"
#include "instrument/frame_writer.h"
#include "instrument/save_chooser.h"

#include <filesystem>
#include <optional>

namespace tavo {

namespace {

void tell(Analyzer& a, const std::string& text) {
    a.host().message(text, tracetext::kTitle, MessageIcon::Warning, MessageButtons::Ok);
}

bool refusedWhenFull(Analyzer& a) {
    if (a.references.freeSlot() >= 0) return false;
    tell(a, tracetext::kFull);
    return true;
}

std::string whyRefused(const ParsedTrace& p) {
    switch (p.fault) {
    case TraceFileFault::TimeFile:
        return tracetext::kTimeFile;
    case TraceFileFault::NyquistFile:
        return tracetext::kNyquistFile;
    case TraceFileFault::LineCount:
        return filledPattern(tracetext::kLineCount,
                             {std::to_string(p.found), std::to_string(p.expected)});
    case TraceFileFault::BadValue:
        return filledPattern(tracetext::kBadValue, {std::to_string(p.line)});
    case TraceFileFault::TooLarge:
        return tracetext::kTooLarge;
    case TraceFileFault::NotAFrame:
    case TraceFileFault::None:
        break;
    }
    return tracetext::kNotAFrame;
}

// The whole file, or the code shown after "Error "; a file beyond the limit reads as nothing
// with code 0.
std::optional<std::string> readWhole(const std::string& path, int& code) {
    InputFile file(path);
    code = file.error();
    if (!file.isOpen()) return std::nullopt;
    std::string text;
    // Each pass reads a 64 KiB block. A read that returns less than a full block ends the loop, so
    // a file whose size is a multiple of 65,536 bytes ends on one extra short read.
    char block[65536];
    for (;;) {
        const std::size_t got = file.read(block, sizeof block);
        text.append(block, got);
        if (file.error() != 0) {
            code = file.error();
            return std::nullopt;
        }
        // The size is checked after each block, so at most one block beyond kMostTraceFileBytes is
        // held before giving up. Code 0 then makes importTraceFile show kTooLarge instead of an
        // error number.
        if (static_cast<long long>(text.size()) > kMostTraceFileBytes) {
            code = 0;
            return std::nullopt;
        }
        if (got < sizeof block) return text;
    }
}

} // namespace

int storeScreenTrace(Analyzer& a, std::string_view namePattern) {
    if (refusedWhenFull(a)) return -1;
    // The slot is looked up again after the fullness check so that the name carries the slot's own
    // number: with slot 2 free, "%1" becomes "3".
    const int slot = a.references.freeSlot();
    std::optional<ReferenceTrace> t =
        traceOf(a.shownframe(a.actscreen), filledPattern(namePattern, {std::to_string(slot + 1)}));
    if (!t) {
        tell(a, tracetext::kNotSpectral);
        return -1;
    }
    a.references.store(std::move(*t));
    a.drawscreens();
    return slot;
}

int importTraceFile(Analyzer& a, const std::string& path) {
    if (refusedWhenFull(a)) return -1;
    int code = 0;
    const std::optional<std::string> text = readWhole(path, code);
    if (!text) {
        tell(a, path + "\n" + (code != 0 ? "Error " + std::to_string(code) : tracetext::kTooLarge));
        return -1;
    }
    ParsedTrace parsed = parseTraceFile(*text);
    if (!parsed.ok()) {
        tell(a, path + "\n" + whyRefused(parsed));
        return -1;
    }
    const std::filesystem::path p(path);
    // The stem drops the folder and the extension, so "data/run1.txt" names the trace "run1".
    parsed.trace.name = p.stem().string();
    if (parsed.trace.name.empty()) parsed.trace.name = p.filename().string();
    const int slot = a.references.store(std::move(parsed.trace));
    a.drawscreens();
    return slot;
}

bool exportTraceFile(Analyzer& a, int slot, const std::string& path) {
    if (!a.references.used(slot)) return false;
    // The callback gets writeTarget's failure code and returns true only when the user answers
    // Retry, which asks for another attempt.
    return writeTarget(path, traceFileText(a.references.trace(slot)), [&a, &path](int code) {
        return a.host().fileMessage(path, "Error " + std::to_string(code), SaveChooser::caption,
                                    MessageIcon::Warning,
                                    MessageButtons::RetryCancel) == MessageAnswer::Retry;
    });
}

void showTrace(Analyzer& a, int slot, bool shown) {
    a.references.setShown(slot, shown);
    a.drawscreens();
}

void differenceTo(Analyzer& a, int slot) {
    a.references.setDifference(slot);
    a.drawscreens();
}

void removeTrace(Analyzer& a, int slot) {
    a.references.remove(slot);
    a.drawscreens();
}

bool renameTrace(Analyzer& a, int slot) {
    if (!a.references.used(slot)) return false;
    const std::optional<std::string> name =
        a.host().input(tracetext::kRenamePrompt, tracetext::kTitle, a.references.trace(slot).name);
    if (!name) return false;
    // A refused name beeps and returns before drawscreens, since no trace changed.
    if (!a.references.rename(slot, *name)) {
        a.host().beep();
        return false;
    }
    a.drawscreens();
    return true;
}

} // namespace tavo
