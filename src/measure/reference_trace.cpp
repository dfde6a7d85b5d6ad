/*
 * Converts between a frequency-domain screen's frame data, the text of a saved frame file and a
 * ReferenceTrace. Every value, and the line spacing too, passes through frameCellText before it is
 * stored, so a trace taken from a screen holds what its file would say. faultCell and faultOfText
 * map each ValueFault to the writer's error text and back. parseTraceFile checks the head, then
 * the heading, the line count and each value line, in that order. It reports the first problem it
 * meets, with the line or the counts where they apply.
 */
#include "measure/reference_trace.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavo {

namespace {

constexpr const char* kLineEnd = "\r\n";
// The head of a spectral file looks only at whether the mode counts lines, not at which mode.
constexpr std::string_view kSpectralMode = "SPEC";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A cell whose saved text is the error text of fault: the writer's own choice of texts, so
// that a trace never spells one differently.
FrameCell faultCell(ValueFault fault) {
    // Illegal and None share the last cell; traceFileText turns None into Illegal before it asks
    // for a cell for a non-finite value.
    switch (fault) {
    case ValueFault::DivisionByZero:
        return FrameCell{0, 0, true, true};
    case ValueFault::Overflow:
        return FrameCell{std::numeric_limits<double>::infinity(), 1, false, true};
    case ValueFault::Illegal:
    case ValueFault::None:
        break;
    }
    return FrameCell{0, 1, false, false};
}

ValueFault faultOfText(std::string_view text) {
    for (const ValueFault f :
         {ValueFault::DivisionByZero, ValueFault::Overflow, ValueFault::Illegal})
        if (text == frameCellText(faultCell(f))) return f;
    return ValueFault::None;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A finite decimal number filling the whole text.
std::optional<double> numberOf(std::string_view s) {
    double x = 0;
    const char* end = s.data() + s.size();
    // from_chars skips no blanks and takes no leading '+'. "1.5e3" gives 1500, while "1.5x" gives
    // nothing, and "inf" parses but is refused because it is not finite.
    const auto [at, ec] = std::from_chars(s.data(), end, x, std::chars_format::general);
    if (ec != std::errc() || at != end || !std::isfinite(x)) return std::nullopt;
    return x;
}

// The text's lines, without their CR LF or LF; a last line without an ending counts too.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A CR before the LF is dropped, so CR LF and LF files split alike. "a\r\nb\n" gives "a"
        // and "b": the final LF leaves an empty text and adds no empty last line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Splits CAPTION_VIEW[unit] at its last '_' before the unit.
bool splitHeading(std::string_view heading, ReferenceTrace& t) {
    std::string_view rest = heading;
    t.unit.clear();
    // A unit keeps its brackets. "XFER_MAG[V^2]" gives unit "[V^2]", caption "XFER" and view
    // "MAG"; a ']' without a '[' is refused.
    if (!rest.empty() && rest.back() == ']') {
        const std::size_t open = rest.rfind('[');
        if (open == std::string_view::npos) return false;
        t.unit = std::string(rest.substr(open));
        rest = rest.substr(0, open);
    }
    // The last '_' splits, so a caption may hold '_' and blanks ("PWR SP ChA_MAG"), but the view
    // may hold neither a blank nor a comma. An empty caption or view is refused.
    const std::size_t cut = rest.rfind('_');
    if (cut == std::string_view::npos || cut == 0 || cut + 1 == rest.size()) return false;
    t.caption = std::string(rest.substr(0, cut));
    t.view = std::string(rest.substr(cut + 1));
    return t.view.find_first_of(" ,") == std::string::npos;
}

} // namespace

std::optional<ReferenceTrace> traceOf(const FrameData& d, std::string name) {
    // Time modes and the Nyquist mode give no trace.
    if (isTimeMode(d.mode) || d.mode == "nyq") return std::nullopt;
    const FrameColumns table = frameColumns(d);
    // A trace holds one value per line, so a table with several columns gives none.
    if (table.columns.size() != 1) return std::nullopt;
    ReferenceTrace t;
    t.name = std::move(name);
    t.caption = std::string(d.caption);
    t.view = std::string(d.view);
    const std::string stem = t.caption + "_" + t.view;
    // The heading must start with CAPTION_VIEW; whatever follows it is kept as the unit.
    if (table.heading.compare(0, stem.size(), stem) != 0) return std::nullopt;
    t.unit = table.heading.substr(stem.size());
    // The numbers as the file gives them, so that a trace and its file never differ.
    const auto df = numberOf(frameCellText(FrameCell{d.df, 1, false, true}));
    if (!df) return std::nullopt;
    t.df = *df;
    const auto& cells = table.columns.front();
    t.values.reserve(cells.size());
    t.faults.reserve(cells.size());
    for (const FrameCell& c : cells) {
        const std::string text = frameCellText(c);
        const ValueFault fault = faultOfText(text);
        const auto x = fault == ValueFault::None ? numberOf(text) : std::nullopt;
        t.values.push_back(x ? *x : kNaN);
        // A cell whose text is neither a number nor a known error text is held as Illegal, so no
        // NaN is left with the fault None.
        t.faults.push_back(x                           ? ValueFault::None
                           : fault == ValueFault::None ? ValueFault::Illegal
                                                       : fault);
    }
    return t;
}

std::string traceFileText(const ReferenceTrace& t) {
    FrameData head;
    // The head needs only a spectral mode, the spacing and K, which is values.size() − 1.
    head.mode = kSpectralMode;
    head.df = t.df;
    head.nline = t.lastLine();
    std::string text = frameFileHead(head);
    text += t.caption + "_" + t.view + t.unit + kLineEnd;
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        const double x = t.values[i];
        // A faults list shorter than values counts as None there, and a non-finite value whose
        // fault is None is written with the Illegal text.
        const ValueFault f = i < t.faults.size() ? t.faults[i] : ValueFault::None;
        const FrameCell cell = std::isfinite(x)
                                   ? FrameCell{x, 1, false, true}
                                   : faultCell(f == ValueFault::None ? ValueFault::Illegal : f);
        text += frameCellText(cell) + kLineEnd;
    }
    return text;
}

ParsedTrace parseTraceFile(std::string_view text) {
    ParsedTrace out;
    std::vector<std::string_view> lines = linesOf(text);
    for (auto& line : lines) line = trimmed(line);
    // Empty lines at the end (the last line's CR LF, an editor's extra one) are no values.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    auto refuse = [&out](TraceFileFault f) {
        out.fault = f;
        return out;
    };
    constexpr std::size_t kHead = 6; // title, //f[Hz], df, //K[line], //K, heading
    // A time file is known by its second line alone, before the head's length is checked.
    if (lines.size() > 1 && lines[1] == "//sampling[Hz]") return refuse(TraceFileFault::TimeFile);
    // The head is a title, "//f[Hz]", df, "//K[line]", then "//" followed by K (for example
    // "//512"), then the heading; a file shorter than that is NotAFrame.
    if (lines.size() < kHead || lines[1] != "//f[Hz]" || lines[3] != "//K[line]" ||
        !lines[4].starts_with("//"))
        return refuse(TraceFileFault::NotAFrame);
    if (lines[5] == "Nyquist") return refuse(TraceFileFault::NyquistFile);
    const auto df = numberOf(lines[2]);
    long long k = -1;
    const std::string_view kText = lines[4].substr(2);
    const auto [at, ec] = std::from_chars(kText.data(), kText.data() + kText.size(), k);
    // df must be a finite positive number; a K too large for long long is NotAFrame, not TooLarge.
    if (!df || *df <= 0 || ec == std::errc::result_out_of_range)
        return refuse(TraceFileFault::NotAFrame);
    if (ec != std::errc() || at != kText.data() + kText.size() || k < 1)
        return refuse(TraceFileFault::NotAFrame);
    // K may be at most 32768: K = 32768 allows 32769 value lines, while K = 32769 is TooLarge
    // before any line is counted.
    if (k + 1 > kMostTraceLines) return refuse(TraceFileFault::TooLarge);
    ReferenceTrace& t = out.trace;
    if (!splitHeading(lines[5], t)) return refuse(TraceFileFault::NotAFrame);
    t.df = *df;
    const auto count = static_cast<long long>(lines.size() - kHead);
    // Blank lines inside the values count, but trailing ones were dropped. With K = 4 the file
    // needs 5 value lines; if it has 4, found is 4 and expected is 5.
    if (count != k + 1) {
        out.found = count;
        out.expected = k + 1;
        return refuse(TraceFileFault::LineCount);
    }
    t.values.reserve(static_cast<std::size_t>(count));
    t.faults.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = kHead; i < lines.size(); ++i) {
        const ValueFault fault = faultOfText(lines[i]);
        const auto x = fault == ValueFault::None ? numberOf(lines[i]) : std::nullopt;
        if (fault == ValueFault::None && !x) {
            out.line = static_cast<long long>(i) + 1;
            // The trace is emptied, so a refused file yields no partial values.
            t = ReferenceTrace{};
            return refuse(TraceFileFault::BadValue);
        }
        t.values.push_back(x ? *x : kNaN);
        // A number keeps the fault None, and an error text keeps NaN with its fault, the same
        // pairing that traceOf produces.
        t.faults.push_back(fault);
    }
    return out;
}

} // namespace tavo
