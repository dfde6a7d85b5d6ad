// Data files named outside the dialog (on the command line, dropped on the window): the input
// file dialog is filled in as a user would fill it for those files and confirmed with OK, so
// the checks, the readers and their messages are exactly the dialog's.
#include "core/analyzer.h"
#include "core/busy_pointer.h"
#include "files/file_bytes.h"
#include "files/file_chooser.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/sound_file.h"
#include "files/text_columns.h"
#include "files/text_file_scan.h"
#include "files/text_line.h"
#include "files/wave_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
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

// A RIFF file, or one named *.wav (or as another sound file), is a WAVE file; stereo holds two
// channels. With columns set, a text file is looked at line by line (see text_columns.h).
Kind kindOf(const std::string& path, Host& host, bool columns) {
    FileBytes bytes(path);
    Kind k;
    std::uint8_t head[4] = {};
    const bool riff = bytes.isOpen() && bytes.readAt(0, head) == 4 && head[0] == 'R' &&
                      head[1] == 'I' && head[2] == 'F' && head[3] == 'F';
    if (riff || soundFileName(path)) {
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
        FileChooser chooser(*this);
        chooser.load();
        chooser.setPattern(FileChooser::kTextPattern);
        if (first.wave) chooser.optwave_click();
        const std::string folder = fs::path(full[0]).parent_path().string();
        if (!folder.empty()) chooser.dirFile_change(folder);
        if (full.size() == 1 && first.twoChannels) {
            chooser.txtFileName_change(2, full[0]);
        } else {
            chooser.cmdch_click(2); // the both-channel slot goes dark
            for (std::size_t i = 0; i < full.size(); ++i) {
                chooser.cmdch_click(static_cast<int>(i));
                chooser.txtFileName_change(static_cast<int>(i), full[i]);
            }
        }
        chooser.cmdOK_click();
        // A refused choice leaves the dialog open; the user can only cancel it then.
        if (!chooser.closed) inslot = -1;
    }
    readchosen();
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
