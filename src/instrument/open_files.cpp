// Data files named outside the dialog (on the command line, dropped on the window, Open
// recent): the input file dialog is filled in as a user would fill it for those files and
// confirmed with OK, so the checks, the readers and their messages are exactly the dialog's;
// a text file and a sound file together go through it one at a time.
#include "core/busy_pointer.h"
#include "files/content_kind.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/sound_file.h"
#include "files/text_columns.h"
#include "files/text_file_scan.h"
#include "files/text_line.h"
#include "files/wave_format.h"
#include "files/whole_recording.h"
#include "instrument/analyzer.h"
#include "instrument/file_chooser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

namespace {

namespace fs = std::filesystem;

// More numbers than any reader takes (2 × 32,768 samples and the frequency): the lines after
// them are never read, so they do not decide the columns.
constexpr long long kReadNumbers = 2LL * (filetext::kMaxLast + 1) + 4;

struct Kind {
    bool wave = false;
    bool twoChannels = false;
    bool stereo = false;         // a sound file of two channels
    bool cancelled = false;      // the user stopped the look at the file
    std::int64_t differLine = 0; // a text file whose lines disagree: the first that does
};

// A file whose first bytes or name say sound (see content_kind.h) is a WAVE file; stereo holds
// two channels. With columns set, a text file is looked at line by line (see text_columns.h).
Kind kindOf(const std::string& path, Host& host, bool columns) {
    FileBytes bytes(path);
    Kind k;
    std::vector<std::uint8_t> head(
        bytes.isOpen() ? std::min<std::uint64_t>(bytes.size(), kContentHeadBytes) : 0);
    head.resize(bytes.readAt(0, head));
    if (contentKind(head, path) == ContentKind::Wave) {
        k.wave = true;
        WaveInfo info;
        if (parseWave(bytes, info) == WaveParse::Ok) {
            k.twoChannels = k.stereo = info.chans == 2;
            return k;
        }
        // A file nothing reads goes to the both-channel slot, whose check reports it.
        const SoundFile sound(bytes, path);
        k.twoChannels = sound.status() != SoundOpen::Ok || sound.info().chans != 1;
        k.stereo = sound.status() == SoundOpen::Ok && sound.info().chans == 2;
        return k;
    }
    if (!bytes.isOpen()) {
        // The reader reports the file it cannot open.
        k.twoChannels = true;
        return k;
    }
    if (!columns) return k;
    ColumnSurvey survey;
    TextLineCutter cutter;
    const int err = scanTextFile(
        path, host,
        [&](const TextField& f) {
            if (const auto ended = cutter.put(f)) {
                survey.add(*ended);
                if (survey.settled(kReadNumbers)) return false;
            }
            return true;
        },
        true);
    if (err == kScanCancelled) {
        k.cancelled = true;
        return k;
    }
    // A file that cannot be read goes to the both-channel slot, whose reader reports it.
    if (err != 0) {
        k.twoChannels = true;
        return k;
    }
    if (!survey.settled(kReadNumbers))
        if (const auto last = cutter.finish()) survey.add(*last);
    switch (survey.columns()) {
    case TextColumns::One:
        break;
    case TextColumns::Two:
        k.twoChannels = true;
        break;
    case TextColumns::Differ:
        k.differLine = survey.differLine();
        break;
    }
    return k;
}

// Fills the input file dialog in as a user would for these files and confirms it with OK:
// the type (text or WAVE), the first file's folder, then each slot lit and its name typed
// (slot 2 alone: the both-channel slot, lit from the start). True when the dialog took the
// choice; inslot then names the reader.
bool chooseInDialog(Analyzer& a, bool wave, const std::vector<std::pair<int, std::string>>& slots) {
    FileChooser chooser(a);
    chooser.load();
    chooser.setPattern(FileChooser::kTextPattern);
    if (wave) chooser.optwave_click();
    const std::string folder = fs::path(slots.front().second).parent_path().string();
    if (!folder.empty()) chooser.dirFile_change(folder);
    if (slots.front().first != 2) chooser.cmdch_click(2); // the both-channel slot goes dark
    for (const auto& [slot, name] : slots) {
        if (slot != 2) chooser.cmdch_click(slot);
        chooser.txtFileName_change(slot, name);
    }
    chooser.cmdOK_click();
    return chooser.closed;
}

// What a load replaces, kept so that a pair that cannot be read leaves it as it was.
struct Loaded {
    Array2D<double> filedata;
    std::shared_ptr<WholeRecording> filewhole;
    std::int32_t filelast = 0;
    double filefs = 0;
    std::string filename, fileinfo;
    std::array<std::string, 3> infile, inbase;
    std::array<double, 2> filefullscale;
    std::array<int, 2> filebits;

    explicit Loaded(const Analyzer& a)
        : filedata(a.filedata), filewhole(a.filewhole), filelast(a.filelast), filefs(a.filefs),
          filename(a.panel.lblfilename.caption), fileinfo(a.panel.lblfile.caption),
          infile(a.infile), inbase(a.inbase), filefullscale(a.filefullscale), filebits(a.filebits) {
    }
    void restore(Analyzer& a) {
        a.filedata = std::move(filedata);
        a.filewhole = std::move(filewhole);
        a.filelast = filelast;
        a.filefs = filefs;
        a.panel.lblfilename.caption = std::move(filename);
        a.panel.lblfile.caption = std::move(fileinfo);
        a.infile = std::move(infile);
        a.inbase = std::move(inbase);
        a.filefullscale = filefullscale;
        a.filebits = filebits;
    }
};

// One channel as its own reader left it.
struct Channel {
    std::vector<double> samples;           // points 0 … last, when not a whole recording
    std::shared_ptr<WholeRecording> whole; // a whole recording
    std::int32_t last = 0;
    double fs = 0;
    double fullScale = 0;
    int bits = 0;
    std::string info; // the strip's lines under [ChA] or [ChB]
};

// The strip text under the channel's heading, without the other channel's "NULL" and the
// blank lines around it.
std::string channelInfo(const std::string& strip, int ch) {
    const std::string heading = ch == 0 ? "[ChA]\n" : "[ChB]\n";
    std::string::size_type from = strip.find(heading);
    if (from == std::string::npos) return {};
    from += heading.size();
    std::string::size_type to = ch == 0 ? strip.find("\n\n[ChB]\n", from) : std::string::npos;
    std::string text = strip.substr(from, to == std::string::npos ? std::string::npos : to - from);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

void Analyzer::openfiledialog() {
    // SELECT's result settles the source: a cancel with no file loaded returns to the
    // generators, with a file loaded it stays on that file.
    filesourcepanel();
    if (!nofile) {
        // SOURCE with a file loaded shows its frame at the remembered address.
        rectime = npoint / filefs;
        settiming();
        hsadress_change();
    }
    cmdfileselect_click();
}

void Analyzer::openfiles(const std::vector<std::string>& paths) {
    if (paths.empty() || paths.size() > 2) {
        host().beep();
        return;
    }
    std::vector<std::string> full;
    for (const std::string& p : paths) {
        std::error_code ec;
        const fs::path abs = fs::absolute(p, ec);
        full.push_back(ec ? p : abs.lexically_normal().string());
    }
    // Each file's kind: a text file and a sound file are each read by their own reader.
    std::vector<Kind> kinds;
    {
        // A long text file takes a while to look at; Esc stops it and changes nothing.
        BusyPointer busy(host());
        for (const std::string& path : full) {
            kinds.push_back(kindOf(path, host(), full.size() == 1));
            if (kinds.back().cancelled) return;
        }
    }
    const Kind& first = kinds[0];

    // SOURCE (or SELECT while the file source is on) brings up the dialog.
    filesourcepanel();
    runpause();
    inslot = -1;
    const auto stereo =
        std::find_if(kinds.begin(), kinds.end(), [](const Kind& k) { return k.stereo; });
    if (first.differLine != 0) {
        // Neither one column nor pairs: the user is told which line breaks the pattern, and
        // nothing is read, as after a dialog that was cancelled.
        host().message(full[0] + "\n" + filetext::kColumnsDiffer + " (" +
                           std::to_string(first.differLine) + "行目)",
                       filetext::kReadTitle, MessageIcon::Warning, MessageButtons::Ok);
    } else if (full.size() == 2 && stereo != kinds.end()) {
        // A stereo file feeds both channels by itself; beside another file it has no slot.
        host().message(full[static_cast<std::size_t>(stereo - kinds.begin())] + "\n" +
                           filetext::kSoundStereoPaired,
                       filetext::kChooseTitle, MessageIcon::Warning, MessageButtons::Ok);
    } else if (full.size() == 2 && kinds[0].wave != kinds[1].wave) {
        settleread(readmixed({full[0], full[1]}, {kinds[0].wave, kinds[1].wave}));
        return;
    } else {
        std::vector<std::pair<int, std::string>> slots;
        if (full.size() == 1 && first.twoChannels)
            slots.emplace_back(2, full[0]);
        else
            for (std::size_t i = 0; i < full.size(); ++i)
                slots.emplace_back(static_cast<int>(i), full[i]);
        // A refused choice leaves the dialog open; the user can only cancel it then.
        if (!chooseInDialog(*this, first.wave, slots)) inslot = -1;
    }
    readchosen();
}

// Two files of different kinds (a text file and a sound file): the dialog reads every file
// of a choice as one kind, so each is read on its own through the dialog's one-channel layout,
// ChA's first, and the two are put together. The loaded data changes only when both have been
// read.
int Analyzer::readmixed(const std::array<std::string, 2>& paths, const std::array<bool, 2>& wave) {
    BusyPointer busy(host());
    Loaded before(*this);
    std::array<Channel, 2> read;
    for (int ch = 0; ch < 2; ++ch) {
        const std::string& path = paths[static_cast<std::size_t>(ch)];
        int result = 1;
        if (chooseInDialog(*this, wave[static_cast<std::size_t>(ch)], {{ch, path}})) {
            try {
                result = inslot >= 10 ? readwave() : readtext();
            } catch (const std::bad_alloc&) {
                host().message("Error " + std::to_string(fileerror::kOutOfMemory),
                               filetext::kReadTitle, MessageIcon::Warning, MessageButtons::Ok);
                result = 2;
            }
        }
        if (result != 0) {
            // The reader has said why; what was loaded before stays.
            before.restore(*this);
            return 1;
        }
        Channel& c = read[static_cast<std::size_t>(ch)];
        c.fullScale = filefullscale[static_cast<std::size_t>(ch)];
        c.bits = filebits[static_cast<std::size_t>(ch)];
        c.last = filelast;
        c.fs = filefs;
        c.info = channelInfo(panel.lblfile.caption, ch);
        if (filewhole) {
            c.whole = filewhole;
        } else {
            const double* column = filedata.column(ch);
            // The column's first point: a text reader's data starts a row earlier.
            column += -filedata.lbound0();
            c.samples.assign(column, column + filelast + 1);
        }
    }

    // Both read: ChA's sampling rate is the frame's, as for two files of one kind.
    const std::int32_t last = std::min(read[0].last, read[1].last);
    try {
        if (read[0].whole && read[1].whole) {
            auto whole = std::make_shared<WholeRecording>(read[0].fs);
            whole->addColumn(read[0].whole, 0, 0, paths[0]);
            whole->addColumn(read[1].whole, 1, 1, paths[1]);
            filewhole = std::move(whole);
            filedata = Array2D<double>();
        } else {
            Array2D<double> data;
            data.redim(0, last, 0, 1);
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n(read[static_cast<std::size_t>(ch)].samples.begin(), last + 1,
                            data.column(ch));
            filedata = std::move(data);
            filewhole.reset();
        }
    } catch (const std::bad_alloc&) {
        before.restore(*this);
        host().message("Error " + std::to_string(fileerror::kOutOfMemory), filetext::kReadTitle,
                       MessageIcon::Warning, MessageButtons::Ok);
        return 1;
    }
    filelast = last;
    filefs = read[0].fs;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        filefullscale[ch] = read[ch].fullScale;
        filebits[ch] = read[ch].bits;
        infile[ch] = paths[ch];
        inbase[ch] = baseName(paths[ch]);
    }
    // The layout of two files in ChA and ChB, whatever their kinds.
    inslot = 2;
    panel.lblfilename.caption = "A←" + inbase[0] + "\nB←" + inbase[1];
    panel.lblfile.caption = "FILE:\n[ChA]\n" + read[0].info + "\n\n[ChB]\n" + read[1].info;
    return 0;
}

void Analyzer::openstartfiles(const std::vector<std::string>& paths) {
    // A file manager may hand over any number of files: the first two are opened and the
    // user is told about the rest in the window, not only on a terminal nobody sees.
    if (paths.size() > 2) {
        openfiles({paths[0], paths[1]});
        host().message(std::string(filetext::kTwoFilesAtMost) + " (" +
                           std::to_string(paths.size() - 2) + ")",
                       filetext::kChooseTitle, MessageIcon::Information, MessageButtons::Ok);
    } else {
        openfiles(paths);
    }
    // A start-up file that cannot be used leaves the program on the generators, running as
    // any start does; the message has said why.
    if (source == "gene" && paused) runresume();
}

} // namespace tavo
