// The text data reader: pass 1 counts the numbers of every file and checks them without
// touching the loaded data; pass 2 reads the files again into filedata.
#include "core/analyzer.h"
#include "core/number_text.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/text_encoding.h"
#include "files/text_format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavo {

namespace {

using filetext::kMaxLast;

constexpr std::size_t kChunk = 64 * 1024;
// A line longer than this is cut at a comma so that memory stays bounded.
constexpr std::size_t kLongLine = 1024 * 1024;
// Counting can stop here: more numbers than any layout reads (2 × 32,768 samples, the
// frequency, and room to tell "too many" from "exactly enough").
constexpr long long kCountLimit = 2LL * (kMaxLast + 1) + 4;

// Runs the whole file through the scanner, piece by piece; 0 or the failure code.
int scanFile(const std::string& path, const TextFieldScanner::Sink& sink) {
    InputFile file(path);
    if (!file.isOpen()) return file.error();
    TextFieldScanner scanner;
    std::string buffer;
    std::vector<char> chunk(kChunk);
    for (;;) {
        const std::size_t got = file.read(chunk.data(), chunk.size());
        if (file.error() != 0) return file.error();
        buffer.append(chunk.data(), got);
        if (got == 0) {
            scanner.scan(buffer, sink);
            return 0;
        }
        const std::size_t cut = fieldBoundary(buffer, kLongLine);
        if (cut > 0) {
            if (!scanner.scan(std::string_view(buffer).substr(0, cut), sink)) return 0;
            buffer.erase(0, cut);
        }
    }
}

struct Count {
    long long numbers = 0;     // numbers seen, up to kCountLimit
    double fs = 0;             // the first number
    long long overflowAt = -1; // ordinal of the first number too large to hold
    std::int64_t overflowLine = 0;
};

int countFile(const std::string& path, Count& c) {
    return scanFile(path, [&c](const TextField& f) {
        if (f.kind == TextField::Kind::Number || f.kind == TextField::Kind::Overflow) {
            if (f.kind == TextField::Kind::Overflow && c.overflowAt < 0) {
                c.overflowAt = c.numbers;
                c.overflowLine = f.line;
            }
            if (c.numbers == 0) c.fs = f.value;
            ++c.numbers;
        }
        return c.numbers < kCountLimit;
    });
}

// Pass 2 for one file: hands the first `needed` numbers to take() in order and appends the
// descriptive text met before the last of them to info. 0 or the failure code.
template <class Take>
int readNumbers(const std::string& path, long long needed, std::string& info, Take take) {
    long long got = 0;
    int failure = 0;
    const int err = scanFile(path, [&](const TextField& f) {
        switch (f.kind) {
        case TextField::Kind::Number:
            take(got++, f.value);
            return got < needed;
        case TextField::Kind::Overflow:
            failure = fileerror::kOverflow;
            return false;
        case TextField::Kind::Note:
            info += displayText(f.text);
            info += '\n';
            return true;
        case TextField::Kind::Comment:
            return true;
        }
        return true;
    });
    if (err != 0) return err;
    if (failure != 0) return failure;
    return got < needed ? fileerror::kPastEnd : 0;
}

const char* channelName(int ch) {
    return ch == 0 ? "ChA" : "ChB";
}

} // namespace

int Analyzer::readtext() {
    std::vector<int> slots;
    switch (inslot) {
    case 0:
    case 1:
        slots = {inslot};
        break;
    case 2:
        slots = {0, 1};
        break;
    case 5:
        slots = {2};
        break;
    default:
        return 1;
    }
    const bool pairs = inslot == 5;
    auto warn = [this](const std::string& text) {
        host().message(text, filetext::kReadTitle, MessageIcon::Warning, MessageButtons::Ok);
    };
    auto numbersNeeded = [pairs](long long last) { return pairs ? 2 * last + 3 : last + 2; };

    // Pass 1: nothing but the counters changes, so every refusal keeps the loaded data.
    std::array<long long, 2> counter{0, 0};
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::string& name = infile[static_cast<std::size_t>(slots[k])];
        Count c;
        if (const int err = countFile(name, c); err != 0) {
            warn(name + "\nError " + std::to_string(err));
            return 1;
        }
        // A two-channel file with an unpaired last value keeps its complete pairs only.
        long long last = pairs ? (c.numbers - 1) / 2 - 1 : c.numbers - 2;
        if (c.numbers < 1) last = -1;
        if (last > kMaxLast) {
            warn(name + "\n" + filetext::kTooMany + "\n" + filetext::kFirstOnly);
            last = kMaxLast;
        } else if (last < lastpt) {
            warn(name + "\nData < " + std::to_string(npoint));
            return 1;
        }
        if (c.overflowAt >= 0 && c.overflowAt < numbersNeeded(last)) {
            warn(name + "\n" + filetext::kNumberTooLarge + " (" + std::to_string(c.overflowLine) +
                 "行目)");
            return 1;
        }
        // The frame lasts N / fs: a frequency that is not positive gives no usable time base.
        if (!(c.fs > 0)) {
            warn(name + "\n" + filetext::kBadFrequency + " (" + gtext(c.fs) + "Hz)");
            return 1;
        }
        counter[k] = last;
    }

    // Pass 2: the old data goes now; every failure from here on leaves nothing usable.
    const long long last = slots.size() == 2 ? std::min(counter[0], counter[1]) : counter[0];
    filelast = static_cast<std::int16_t>(last);
    std::string info = "FILE:\n";
    auto fail = [&](const std::string& name, int err) {
        warn(name + "\nError " + std::to_string(err));
        return 2;
    };
    if (pairs) {
        filedata.redim(0, filelast, 0, 1);
        info += "[ChA,ChB]\n";
        double fs = 0;
        const std::string& name = infile[2];
        const int err = readNumbers(name, numbersNeeded(last), info, [&](long long n, double v) {
            if (n == 0) {
                fs = v;
                return;
            }
            const auto i = static_cast<int>((n - 1) / 2);
            filedata(i, static_cast<int>((n - 1) % 2)) = v;
        });
        if (err != 0) return fail(name, err);
        if (!(fs > 0)) return fail(name, fileerror::kPastEnd);
        filefs = fs;
        panel.lblfilename.caption = inbase[2];
    } else {
        filedata.redim(-1, filelast, 0, 1);
        for (const int ch : slots) {
            const std::string& name = infile[static_cast<std::size_t>(ch)];
            info += std::string("[") + channelName(ch) + "]\n";
            double* column = filedata.column(ch); // row -1 first
            const int err = readNumbers(name, numbersNeeded(last), info,
                                        [column](long long n, double v) { column[n] = v; });
            if (err != 0) return fail(name, err);
            // The file changed since pass 1 and its frequency no longer makes sense.
            if (!(filedata(-1, ch) > 0)) return fail(name, fileerror::kPastEnd);
            if (slots.size() == 2) info += '\n';
        }
        filefs = filedata(-1, slots[0]);
        if (inslot == 0)
            panel.lblfilename.caption = "A←" + inbase[0] + "\nB←NULL";
        else if (inslot == 1)
            panel.lblfilename.caption = "A←NULL\nB←" + inbase[1];
        else
            panel.lblfilename.caption = "A←" + inbase[0] + "\nB←" + inbase[1];
    }
    panel.lblfile.caption = info;
    return 0;
}

} // namespace tavo
