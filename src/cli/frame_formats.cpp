/*
 * Turns one analyzed frame into its saved forms: CSV text, an .npz archive and a JSON object.
 * frameAxis gives the row axis for all three. frameCsv starts from the window's file head and
 * rows, can put an axis column in front, and can change CR LF to LF. frameNpz and frameJson both
 * read the numeric columns from frameColumns and pass each cell through frameCellNumber. They
 * write the same facts in the same order, with the JSON built by hand rather than through the
 * archive.
 */
#include "cli/frame_formats.h"

#include "cli/json_string.h"
#include "cli/npz_archive.h"
#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace tavo::cli {

namespace {

// The names of the value arrays: one column is "value", the Nyquist pair "real" and "imag".
std::vector<std::string> valueNames(std::size_t columns) {
    // Two columns are the Nyquist pair and any other count gets the single name; callers write no
    // more columns than there are names.
    if (columns == 2) return {"real", "imag"};
    return {"value"};
}

// The unit in the heading's last brackets ("V^2", "deg", "V"), empty for a ratio.
std::string unitOf(const std::string& heading) {
    const std::size_t close = heading.rfind(']');
    const std::size_t open = heading.rfind('[');
    // A unit exists only when the heading ends in ']' and has a '[': "X[V^2]" gives "V^2", and a
    // heading without brackets gives an empty unit. An empty heading makes size() − 1 wrap to
    // npos, which equals rfind's npos, so the open test returns empty.
    if (close != heading.size() - 1 || open == std::string::npos) return {};
    return heading.substr(open + 1, close - open - 1);
}

std::vector<double> numbers(const std::vector<FrameCell>& cells) {
    std::vector<double> v;
    v.reserve(cells.size());
    // Each cell becomes its double, so a cell the CSV shows as an error text turns into NaN here.
    for (const FrameCell& c : cells) v.push_back(frameCellNumber(c));
    return v;
}

// A JSON number with the 17 significant digits that bring the same double back; null for a
// value that is no finite number.
std::string jsonNumber(double x) {
    if (!std::isfinite(x)) return "null";
    char buf[40];
    // Precision 17 in general format round-trips any double, so 0.1 is written as
    // 0.10000000000000001; 40 bytes hold 17 digits, sign, point and exponent.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string jsonArray(const std::vector<double>& values) {
    std::string s = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += ", ";
        s += jsonNumber(values[i]);
    }
    return s + "]";
}

} // namespace

FrameAxis frameAxis(const FrameData& d) {
    FrameAxis axis;
    // TIME and CORR have one row per point. CORR's lag is centred: with npoint 8 and dt 0.001 the
    // lags run from −0.004 to 0.003. Other modes have nline + 1 rows, e.g. nline 400 and df 2.5
    // give 0 to 1000 Hz.
    if (d.mode == "TIME" || d.mode == "CORR") {
        const bool lag = d.mode == "CORR";
        axis.name = lag ? "lag" : "time";
        axis.heading = lag ? "lag[s]" : "t[s]";
        for (long long r = 0; r < d.npoint; ++r)
            axis.values.push_back(static_cast<double>(lag ? r - d.npoint / 2 : r) * d.dt);
    } else {
        axis.name = "frequency";
        axis.heading = "f[Hz]";
        for (long long r = 0; r <= d.nline; ++r)
            axis.values.push_back(static_cast<double>(r) * d.df);
    }
    return axis;
}

std::string frameCsv(const FrameData& d, CsvShape shape) {
    // With neither an axis column nor LF asked for, the text is exactly the window's file.
    if (!shape.axisColumn && !shape.lf) return frameFileText(d);
    std::string head = frameFileHead(d);
    std::vector<std::string> rows = frameRows(d);
    // rows.front() is the heading, which may span several lines; value rows follow from index 1.
    if (shape.axisColumn && !rows.empty()) {
        const FrameAxis axis = frameAxis(d);
        // The axis heading goes before the heading's last line, where the value names stand.
        std::string& heading = rows.front();
        // The axis heading goes on the heading's last line, so "caption\r\nreal,imag" becomes
        // "caption\r\nf[Hz],real,imag"; a one-line heading is prefixed at 0.
        const std::size_t lineStart = heading.rfind('\n');
        heading.insert(lineStart == std::string::npos ? 0 : lineStart + 1, axis.heading + ",");
        // Value row r takes axis value r − 1; rows beyond the axis values keep no axis cell.
        for (std::size_t r = 1; r < rows.size() && r - 1 < axis.values.size(); ++r)
            rows[r] = gtext(axis.values[r - 1]) + "," + rows[r];
    }
    const char* end = shape.lf ? "\n" : "\r\n";
    std::string text;
    // The head and the Nyquist heading carry their own CR LF line ends.
    auto put = [&](const std::string& piece) {
        // With CR LF chosen, pieces pass unchanged; otherwise each CR LF inside a piece becomes
        // LF, so "a\r\nb" gives "a\nb", while a lone CR or LF stays.
        if (!shape.lf) {
            text += piece;
            return;
        }
        for (std::size_t from = 0;;) {
            const std::size_t at = piece.find("\r\n", from);
            text.append(piece, from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos) break;
            text += '\n';
            from = at + 2;
        }
    };
    put(head);
    for (const std::string& row : rows) {
        put(row);
        // Every row, the last included, ends with the chosen line end.
        text += end;
    }
    return text;
}

std::string frameNpz(const FrameData& d, const OutputChoice& choice, const FrameFacts& facts) {
    const FrameColumns table = frameColumns(d);
    const FrameAxis axis = frameAxis(d);
    NpzArchive npz;
    // Archive order is the axis array, the value arrays, then the facts; input2 is written only
    // for two recordings and view only for modes that have one.
    npz.addArray(axis.name, axis.values);
    const std::vector<std::string> names = valueNames(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size() && c < names.size(); ++c)
        npz.addArray(names[c], numbers(table.columns[c]));
    npz.addText("input", facts.input);
    if (!facts.input2.empty()) npz.addText("input2", facts.input2);
    npz.addText("mode", modeWord(choice.mode));
    npz.addText("channel", channelWord(choice.ch));
    if (hasView(choice.mode)) npz.addText("view", viewWord(choice.view));
    npz.addText("caption", std::string(d.caption));
    npz.addText("unit", unitOf(table.heading));
    npz.addInteger("n", d.npoint);
    npz.addInteger("lines", d.nline);
    npz.addScalar("fs", facts.rate);
    npz.addScalar("df", d.df);
    npz.addInteger("frames", facts.frames);
    npz.addText("average", facts.average);
    return npz.bytes();
}

std::string frameJson(const FrameData& d, const OutputChoice& choice, const FrameFacts& facts) {
    const FrameColumns table = frameColumns(d);
    const FrameAxis axis = frameAxis(d);
    // The keys and their order match the archive's, and the axis key is the axis name (frequency,
    // time or lag).
    std::string s = "{\"input\": " + jsonString(facts.input);
    if (!facts.input2.empty()) s += ", \"input2\": " + jsonString(facts.input2);
    s += ", \"mode\": " + jsonString(modeWord(choice.mode));
    s += ", \"channel\": " + jsonString(channelWord(choice.ch));
    if (hasView(choice.mode)) s += ", \"view\": " + jsonString(viewWord(choice.view));
    s += ", \"caption\": " + jsonString(d.caption);
    s += ", \"unit\": " + jsonString(unitOf(table.heading));
    s += ", \"n\": " + std::to_string(d.npoint);
    s += ", \"lines\": " + std::to_string(d.nline);
    s += ", \"fs\": " + jsonNumber(facts.rate);
    s += ", \"df\": " + jsonNumber(d.df);
    s += ", \"frames\": " + std::to_string(facts.frames);
    s += ", \"average\": " + jsonString(facts.average);
    s += ", \"" + axis.name + "\": " + jsonArray(axis.values);
    const std::vector<std::string> names = valueNames(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size() && c < names.size(); ++c)
        s += ", \"" + names[c] + "\": " + jsonArray(numbers(table.columns[c]));
    return s + "}\n";
}

} // namespace tavo::cli
