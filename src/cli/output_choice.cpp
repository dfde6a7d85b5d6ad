/*
 * Maps between the option words and OutputChoice fields. parseOutputChoice splits the text at
 * colons and upper-cases each part. It checks the mode, then takes each later part as a channel or
 * a view, and finally checks the combination with crossOnly, hasView and viewFits. outputFileName
 * uses the same word functions, so a file name spells out its choice.
 */
#include "cli/output_choice.h"

#include "cli/letter_case.h"
#include "core/screen_labels.h"

#include <iterator>

namespace tavo::cli {

bool hasView(const std::string& mode) {
    return mode == "SPEC" || mode == "CRSP" || mode == "XFER";
}

bool crossOnly(const std::string& mode) {
    // The lower-case "nyq" is the internal mode; modeWord turns it into "NYQ".
    return mode == "CRSP" || mode == "XFER" || mode == "COH" || mode == "nyq";
}

std::string modeWord(const std::string& mode) {
    return mode == "nyq" ? "NYQ" : mode;
}

std::string channelWord(int ch) {
    // Every ch other than 0 and 1 reads as the cross pair.
    return ch == 0 ? "A" : ch == 1 ? "B" : "cross";
}

std::string viewWord(int view) {
    // A view out of range gives an empty word.
    return view >= 0 && view < static_cast<int>(std::size(kViewCaptions)) ? kViewCaptions[view]
                                                                          : "";
}

int viewNumber(const std::string& word) {
    const std::string u = upperCase(word);
    for (std::size_t v = 0; v < std::size(kViewCaptions); ++v)
        if (u == kViewCaptions[v]) return static_cast<int>(v);
    return -1;
}

bool viewFits(const std::string& mode, int view) {
    // Views 0–3 fit every mode; whether the mode has a view at all is checked through hasView.
    return view < 4 || mode == "XFER";
}

bool parseOutputChoice(const std::string& text, OutputChoice& choice, std::string& why) {
    std::vector<std::string> parts;
    // "spec:b:phase" gives SPEC, B, PHASE. An empty text gives one empty part, which fails the
    // mode check, and a trailing colon leaves an empty part that is rejected as no channel or
    // view.
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(upperCase(text.substr(from, colon - from)));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    const std::string& mode = parts.front();
    const std::string shown = "--output " + text + ": ";
    if (!(mode == "SPEC" || mode == "CORR" || mode == "TIME" || mode == "CRSP" || mode == "XFER" ||
          mode == "COH" || mode == "NYQ")) {
        why = shown + "expected MODE[:CHANNEL][:VIEW] with MODE one of SPEC, CORR, TIME, CRSP, "
                      "XFER, COH, NYQ";
        return false;
    }
    choice = OutputChoice{mode == "NYQ" ? "nyq" : mode, 0, 0};
    // Cross-only modes default to the cross pair, all others to A, with view 0.
    if (crossOnly(choice.mode)) choice.ch = 2;
    bool channelGiven = false, viewGiven = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // Each part is tried first as a channel, then as a view; a second channel or view falls
        // through to the error.
        if ((p == "A" || p == "B" || p == "CROSS") && !channelGiven) {
            choice.ch = p == "A" ? 0 : p == "B" ? 1 : 2;
            channelGiven = true;
            continue;
        }
        if (const int v = viewNumber(p); v >= 0 && !viewGiven) {
            choice.view = v;
            viewGiven = true;
            continue;
        }
        why = shown + p +
              " is no channel (A, B, cross) or view (MAG, PHASE, REAL, IMAG, UNWRAPPED, "
              "GROUPDELAY), or is given twice";
        return false;
    }
    // The combination checks run after all parts are read, so "CRSP:A" fails here and not as an
    // unknown part.
    if (crossOnly(choice.mode) && choice.ch != 2) {
        why = shown + mode + " shows the cross pair: leave out the channel, or write cross";
        return false;
    }
    if ((choice.mode == "TIME" || choice.mode == "SPEC") && choice.ch == 2) {
        why = shown + mode + " shows one channel: A or B";
        return false;
    }
    if (viewGiven && !hasView(choice.mode)) {
        why = shown + "a view applies to SPEC, CRSP and XFER only, not to " + mode;
        return false;
    }
    // An unset view stays 0, which fits every mode.
    if (!viewFits(choice.mode, choice.view)) {
        why = shown + viewWord(choice.view) + " is a view of XFER only";
        return false;
    }
    return true;
}

std::string outputFileName(const std::string& input, const OutputChoice& choice,
                           OutputFormat format) {
    // Trailing slashes go except a lone "/", then the folder, then the last extension unless the
    // dot starts the name. So "data/rec.take1.wav" with COH gives "rec.take1.coh.csv", and
    // ".hidden" keeps its name.
    std::string stem = input == "-" ? "stdin" : input;
    while (stem.size() > 1 && stem.back() == '/') stem.pop_back();
    if (const std::size_t slash = stem.rfind('/'); slash != std::string::npos)
        stem = stem.substr(slash + 1);
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0)
        stem = stem.substr(0, dot);
    std::string name = stem + "." + lowerCase(modeWord(choice.mode));
    if (!crossOnly(choice.mode)) name += "-" + lowerCase(channelWord(choice.ch));
    if (hasView(choice.mode)) name += "-" + lowerCase(viewWord(choice.view));
    const char* ext = format == OutputFormat::Csv   ? ".csv"
                      : format == OutputFormat::Npz ? ".npz"
                                                    : ".json";
    return name + ext;
}

} // namespace tavo::cli
