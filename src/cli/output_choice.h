#pragma once
// One result a pass over a recording writes: a mode with its channel and view, in the words
// of --mode, --channel and --view, and the file name it gets in --out-dir.

#include <string>
#include <vector>

namespace tavo::cli {

enum class OutputFormat { Csv, Npz, Json };

struct OutputChoice {
    std::string mode; // the window's dispmode: TIME SPEC CORR CRSP XFER COH nyq
    int ch = 0;       // 0 ChA, 1 ChB, 2 the cross pair
    int view =
        0; // 0 MAG, 1 PHASE, 2 REAL, 3 IMAG (SPEC, CRSP, XFER), 4 UNWRAPPED, 5 GROUPDELAY (XFER)
    bool operator==(const OutputChoice&) const = default;
};

// True for the modes that have a view (SPEC, CRSP, XFER).
bool hasView(const std::string& mode);
// True for the modes that show the cross pair only (CRSP, XFER, COH, nyq).
bool crossOnly(const std::string& mode);

// The words of --mode, --channel and --view for a choice ("NYQ", "A", "B", "cross", "MAG"…).
std::string modeWord(const std::string& mode);
std::string channelWord(int ch);
std::string viewWord(int view);
// The number of a view word (any case), -1 for none.
int viewNumber(const std::string& word);
// False for the unwrapped phase and the group delay (4, 5) of any mode but XFER; the four
// view buttons' views are left to hasView.
bool viewFits(const std::string& mode, int view);

// Reads one output "MODE[:CHANNEL][:VIEW]" (any case; channel and view in either order, each
// defaulting as --channel and --view do); false with the reason otherwise.
bool parseOutputChoice(const std::string& text, OutputChoice& choice, std::string& why);

// The file name of an output in --out-dir: the input's file name without its folder and last
// extension ("stdin" for -), a dot, the mode in lower case, "-" and the channel where the mode
// lets one choose it (SPEC, TIME, CORR), "-" and the view where the mode has one, and the
// format's extension: rec.wav -> rec.spec-a-mag.csv, rec.coh.json, rec.corr-cross.npz.
std::string outputFileName(const std::string& input, const OutputChoice& choice,
                           OutputFormat format);

} // namespace tavo::cli
