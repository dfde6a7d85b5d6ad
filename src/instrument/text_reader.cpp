// The text data reader: pass 1 counts the numbers of every file and checks them without
// touching the loaded data; pass 2 reads the files again into filedata.
#include "core/number_text.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/sample_spool.h"
#include "files/text_encoding.h"
#include "files/text_file_scan.h"
#include "files/text_format.h"
#include "files/text_line.h"
#include "files/text_pairs.h"
#include "files/whole_recording.h"
#include "instrument/analyzer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace tavo {

namespace {

using filetext::kMaxLast;

// Counting can stop here: more numbers than any layout reads (2 × 32,768 samples, the
// frequency, and room to tell "too many" from "exactly enough").
constexpr long long kCountLimit = 2LL * (kMaxLast + 1) + 4;
// The same for a whole recording.
constexpr long long kWholeCountLimit = 2LL * (filetext::kWholeMaxLast + 1LL) + 4;
// The notes of one file shown in the information strip: the first few hundred characters
// (line breaks included) on at most a few lines, so a file of notes cannot swamp the window.
constexpr std::size_t kNoteCharacters = 300;
constexpr int kNoteLines = 12;

// The frame timing the file's frequency gives at every frame length: duration, point
// spacing, line spacing, top frequency and angular step must all be usable numbers.
bool usableFrequency(double fs) {
    if (!(fs > 0)) return false;
    for (const int n : {256, 512, 1024}) {
        const double rectime = n / fs;
        const double dt = rectime / n;
        const double df = 1 / rectime;
        const double k = n * 100.0 / 256;
        if (!std::isfinite(rectime) || !(dt > 0) || !std::isfinite(1 / dt) ||
            !std::isfinite(k * df) || !std::isfinite(6.3 * df))
            return false;
    }
    return true;
}

// The descriptive text of one file as the information strip keeps it: the first notes, cut
// with "…" when more follow.
class NoteCollector {
  public:
    explicit NoteCollector(std::string& info) : info_(info) {}
    void add(const TextField& f) {
        if (full_) {
            if (!cut_) info_ += "…\n";
            cut_ = true;
            return;
        }
        const std::string text = f.truncated ? displayTextPrefix(f.text) : displayText(f.text);
        // Characters, not bytes: a continuation byte does not start one.
        std::size_t end = 0;
        while (end < text.size()) {
            const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0u) != 0x80u;
            if (starts && used_ >= kNoteCharacters) break;
            if (starts) ++used_;
            ++end;
        }
        info_.append(text, 0, end);
        if (f.truncated || end < text.size()) {
            info_ += "…";
            cut_ = true;
        }
        info_ += '\n';
        ++used_;
        full_ = cut_ || used_ >= kNoteCharacters || ++lines_ >= kNoteLines;
    }

  private:
    std::string& info_;
    std::size_t used_ = 0; // characters kept, line breaks included
    int lines_ = 0;
    bool full_ = false; // no more notes are kept
    bool cut_ = false;  // the "…" that says so has been written
};

struct Count {
    long long numbers = 0;     // numbers seen, up to kCountLimit
    double fs = 0;             // the first number
    long long overflowAt = -1; // ordinal of the first number too large to hold
    std::int64_t overflowLine = 0;
    PairForm form = PairForm::Stream; // two-channel files: how the lines give pairs
    std::int64_t skippedLine = 0;     // two-channel files: the first line left out
    long long skippedAt = 0;          // numbers taken before it
};

int countFile(const std::string& path, Host& host, long long limit, Count& c) {
    return scanTextFile(path, host, [&c, limit](const TextField& f) {
        if (f.kind == TextField::Kind::Number || f.kind == TextField::Kind::Overflow) {
            if (f.kind == TextField::Kind::Overflow && c.overflowAt < 0) {
                c.overflowAt = c.numbers;
                c.overflowLine = f.line;
            }
            if (c.numbers == 0) c.fs = f.value;
            ++c.numbers;
        }
        return c.numbers < limit;
    });
}

// Pass 1 for a two-channel file: the lines are judged as whole pairs (see text_pairs.h).
int countPairs(const std::string& path, Host& host, long long limit, Count& c) {
    PairSurvey survey;
    TextLineCutter cutter;
    bool first = true;
    const int err = scanTextFile(
        path, host,
        [&](const TextField& f) {
            if (first &&
                (f.kind == TextField::Kind::Number || f.kind == TextField::Kind::Overflow)) {
                c.fs = f.value;
                first = false;
            }
            if (const auto ended = cutter.put(f)) {
                survey.add(*ended);
                if (survey.enough(limit)) return false;
            }
            return true;
        },
        true);
    if (err != 0) return err;
    if (const auto last = cutter.finish()) survey.add(*last);
    c.form = survey.form();
    const PairSurvey::Taken& t = survey.taken(c.form);
    c.numbers = t.numbers;
    c.overflowAt = t.overflowAt;
    c.overflowLine = t.overflowLine;
    c.skippedLine = t.skippedLine;
    c.skippedAt = t.skippedAt;
    return 0;
}

// Pass 2 for one file: hands the first `needed` numbers to take() in order and keeps the
// descriptive text met before the last of them in info. 0 or the failure code.
template <class Take>
int readNumbers(const std::string& path, Host& host, long long needed, std::string& info,
                Take take) {
    long long got = 0;
    int failure = 0;
    NoteCollector notes(info);
    const int err = scanTextFile(path, host, [&](const TextField& f) {
        switch (f.kind) {
        case TextField::Kind::Number:
            take(got++, f.value);
            return got < needed;
        case TextField::Kind::Overflow:
            failure = fileerror::kOverflow;
            return false;
        case TextField::Kind::Note:
            notes.add(f);
            return true;
        case TextField::Kind::Comment:
        case TextField::Kind::Empty:
            return true;
        }
        return true;
    });
    if (err != 0) return err;
    if (failure != 0) return failure;
    return got < needed ? fileerror::kPastEnd : 0;
}

// Pass 2 for a two-channel file: a line's numbers are held until the line ends, then taken
// when the line gives whole pairs in the form pass 1 found.
template <class Take>
int readPairs(const std::string& path, Host& host, long long needed, PairForm form,
              std::string& info, Take take) {
    long long got = 0;
    int failure = 0;
    bool first = true;
    std::vector<double> values; // the numbers of the current line that may still be needed
    NoteCollector notes(info);
    TextLineCutter cutter;
    // False once the last needed number is taken or a failure is met.
    auto lineEnd = [&](const TextLine& line) {
        if (line.isData()) {
            if (keepPairLine(line, first, form)) {
                if (line.overflowAt >= 0 && got + line.overflowAt < needed) {
                    failure = fileerror::kOverflow;
                    return false;
                }
                for (const double v : values) {
                    if (got >= needed) break;
                    take(got++, v);
                }
            }
            first = false;
        }
        values.clear();
        return got < needed;
    };
    bool done = false;
    const int err = scanTextFile(
        path, host,
        [&](const TextField& f) {
            if (const auto ended = cutter.put(f); ended && !lineEnd(*ended)) {
                done = true;
                return false;
            }
            switch (f.kind) {
            case TextField::Kind::Number:
            case TextField::Kind::Overflow:
                if (static_cast<long long>(values.size()) < needed - got) values.push_back(f.value);
                break;
            case TextField::Kind::Note:
                notes.add(f);
                break;
            case TextField::Kind::Comment:
            case TextField::Kind::Empty:
                break;
            }
            return true;
        },
        true);
    if (err != 0) return err;
    if (!done)
        if (const auto last = cutter.finish()) lineEnd(*last);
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
    auto failure = [&](const std::string& name, int err) {
        warn(name + "\nError " + std::to_string(err));
    };

    // Pass 1: nothing but the counters changes, so every refusal keeps the loaded data.
    std::array<long long, 2> counter{0, 0};
    PairForm form = PairForm::Stream;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::string& name = infile[static_cast<std::size_t>(slots[k])];
        Count c;
        int err = 0;
        try {
            const long long limit = wholerec ? kWholeCountLimit : kCountLimit;
            err = pairs ? countPairs(name, host(), limit, c) : countFile(name, host(), limit, c);
        } catch (const std::bad_alloc&) {
            err = fileerror::kOutOfMemory;
        }
        // The user stopped the scan: nothing to say, nothing changed.
        if (err == kScanCancelled) return 1;
        if (err != 0) {
            failure(name, err);
            return 1;
        }
        // A two-channel file with an unpaired last value keeps its complete pairs only.
        long long last = pairs ? (c.numbers - 1) / 2 - 1 : c.numbers - 2;
        if (c.numbers < 1) last = -1;
        // Lines left out before numbers that are read: said once, naming the first.
        const long long maxLast = wholerec ? filetext::kWholeMaxLast : kMaxLast;
        if (c.skippedLine > 0 && c.skippedAt < numbersNeeded(std::min<long long>(last, maxLast)))
            warn(name + "\n" + filetext::kPairLinesSkipped + " (最初は" +
                 std::to_string(c.skippedLine) + "行目)");
        if (wholerec && last > filetext::kWholeMaxLast) {
            // The address bar could not reach its end.
            warn(name + "\n" + filetext::kTooMany + "\n" + filetext::kWholeAtMost);
            return 1;
        }
        if (!wholerec && last > kMaxLast) {
            warn(name + "\n" + filetext::kTooMany + "\n" + filetext::kFirstOnly);
            last = kMaxLast;
        } else if (last < lastpt) {
            // A file without a single number is said to be one, beneath the count.
            warn(name + "\nData < " + std::to_string(npoint) +
                 (c.numbers == 0 ? std::string("\n") + filetext::kNoNumbers : std::string()));
            return 1;
        }
        if (c.overflowAt >= 0 && c.overflowAt < numbersNeeded(last)) {
            warn(name + "\n" + filetext::kNumberTooLarge + " (" + std::to_string(c.overflowLine) +
                 "行目)");
            return 1;
        }
        // The frequency sets the frame's time base; only the file that feeds ChA (or the one
        // file) gives it, the ChB file's first number is not used.
        if (k == 0 && !usableFrequency(c.fs)) {
            warn(name + "\n" + filetext::kBadFrequency + " (" + gtext(c.fs) + "Hz)");
            return 1;
        }
        counter[k] = last;
        form = c.form;
    }

    // Pass 2 reads into a buffer of its own, so that a scan the user stops leaves the loaded
    // data as it was. A failure still loses it: what was read goes in its place. A whole
    // recording is spooled to a temporary file instead, and the loaded data stays until the
    // spool is in place, so its failures change nothing.
    std::string current;
    const long long last = slots.size() == 2 ? std::min(counter[0], counter[1]) : counter[0];
    Array2D<double> data;
    std::unique_ptr<SampleSpool> spool;
    std::array<double, 2> rowfs{0, 0}; // the spool's frequencies (row -1 of data)
    std::string info = "FILE:\n";
    std::string caption;
    double fs = 0;
    auto lose = [&](int err) {
        failure(current, err);
        if (spool) return 1;
        filelast = static_cast<std::int32_t>(last);
        filedata = std::move(data);
        filewhole.reset();
        return 2;
    };
    // Sample i of channel ch.
    auto put = [&](long long i, int ch, double v) {
        if (spool)
            spool->put(ch, i, v);
        else
            data(static_cast<int>(i), ch) = v;
    };
    try {
        if (wholerec) {
            current = infile[static_cast<std::size_t>(slots[0])];
            spool = std::make_unique<SampleSpool>(last + 1);
            if (spool->error() != 0) return lose(spool->error());
        }
        if (pairs) {
            current = infile[2];
            if (!spool) data.redim(0, static_cast<int>(last), 0, 1);
            info += "[ChA,ChB]\n";
            const int err = readPairs(current, host(), numbersNeeded(last), form, info,
                                      [&](long long n, double v) {
                                          if (n == 0) {
                                              fs = v;
                                              return;
                                          }
                                          put((n - 1) / 2, static_cast<int>((n - 1) % 2), v);
                                      });
            if (err == kScanCancelled) return 1;
            if (err != 0) return lose(err);
            // The file changed since pass 1 and its frequency no longer makes sense.
            if (!usableFrequency(fs)) return lose(fileerror::kPastEnd);
            caption = inbase[2];
        } else {
            current = infile[static_cast<std::size_t>(slots[0])];
            if (!spool) data.redim(-1, static_cast<int>(last), 0, 1);
            for (const int ch : slots) {
                current = infile[static_cast<std::size_t>(ch)];
                info += std::string("[") + channelName(ch) + "]\n";
                double* column = spool ? nullptr : data.column(ch); // row -1 first
                double& chfs = spool ? rowfs[static_cast<std::size_t>(ch)] : data(-1, ch);
                const int err = readNumbers(current, host(), numbersNeeded(last), info,
                                            [&, column, ch](long long n, double v) {
                                                if (column)
                                                    column[n] = v;
                                                else if (n == 0)
                                                    chfs = v;
                                                else
                                                    put(n - 1, ch, v);
                                            });
                if (err == kScanCancelled) return 1;
                if (err != 0) return lose(err);
                if (ch == slots[0] && !usableFrequency(chfs)) return lose(fileerror::kPastEnd);
                if (slots.size() == 2) info += '\n';
            }
            fs = spool ? rowfs[static_cast<std::size_t>(slots[0])] : data(-1, slots[0]);
            if (inslot == 0)
                caption = "A←" + inbase[0] + "\nB←NULL";
            else if (inslot == 1)
                caption = "A←NULL\nB←" + inbase[1];
            else
                caption = "A←" + inbase[0] + "\nB←" + inbase[1];
        }
        if (spool) {
            auto map = spool->finish();
            if (!map) return lose(spool->error());
            auto whole = std::make_shared<WholeRecording>(fs);
            whole->addSpool(std::move(map), last + 1, current);
            filewhole = std::move(whole);
            filedata = Array2D<double>();
        } else {
            filedata = std::move(data);
            filewhole.reset();
        }
    } catch (const std::bad_alloc&) {
        // The old data is given up as well: memory is short and the new file was wanted.
        failure(current, fileerror::kOutOfMemory);
        return spool ? 1 : 2;
    }
    filelast = static_cast<std::int32_t>(last);
    filefs = fs;
    filefullscale = {};
    filebits = {};
    panel.lblfilename.caption = std::move(caption);
    panel.lblfile.caption = std::move(info);
    return 0;
}

} // namespace tavo
