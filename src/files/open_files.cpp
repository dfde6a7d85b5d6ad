// Data files named outside the dialog (on the command line, dropped on the window): the input
// file dialog is filled in as a user would fill it for those files and confirmed with OK, so
// the checks, the readers and their messages are exactly the dialog's.
#include "core/analyzer.h"
#include "files/file_bytes.h"
#include "files/file_chooser.h"
#include "files/input_file.h"
#include "files/sound_file.h"
#include "files/text_format.h"
#include "files/wave_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <vector>

namespace tavo {

namespace {

namespace fs = std::filesystem;

// How much of a text file is looked at to tell one column from two.
constexpr std::size_t kPeekBytes = 64 * 1024;

struct Kind {
    bool wave = false;
    bool twoChannels = false;
};

// A RIFF file, or one named *.wav (or as another sound file), is a WAVE file; stereo holds two
// channels. A text file holds
// two channels when a line after the sampling frequency carries two or more numbers.
Kind kindOf(const std::string& path) {
    FileBytes bytes(path);
    Kind k;
    std::uint8_t head[4] = {};
    const bool riff = bytes.isOpen() && bytes.readAt(0, head) == 4 && head[0] == 'R' &&
                      head[1] == 'I' && head[2] == 'F' && head[3] == 'F';
    if (riff || soundFileName(path)) {
        k.wave = true;
        WaveInfo info;
        if (parseWave(bytes, info) == WaveParse::Ok) {
            k.twoChannels = info.chans == 2;
            return k;
        }
        // A file nothing reads goes to the both-channel slot, whose check reports it.
        const SoundFile sound(bytes, path);
        k.twoChannels = sound.status() != SoundOpen::Ok || sound.info().chans != 1;
        return k;
    }
    if (!bytes.isOpen()) {
        // The reader reports the file it cannot open.
        k.twoChannels = true;
        return k;
    }
    std::vector<std::uint8_t> raw(
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), kPeekBytes)));
    raw.resize(bytes.readAt(0, raw));
    std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
    bool first = true;
    std::int64_t line = 0;
    int onLine = 0;
    TextFieldScanner scanner;
    // A piece cut short holds back its unfinished last field; a whole file ends it.
    auto look = [&](const TextField& f) {
        if (f.kind != TextField::Kind::Number) return true;
        if (first) {
            first = false; // the sampling frequency
            return true;
        }
        if (f.line != line) {
            line = f.line;
            onLine = 0;
        }
        if (++onLine >= 2) {
            k.twoChannels = true;
            return false;
        }
        return true;
    };
    if (scanner.scan(text, look) && raw.size() < kPeekBytes) scanner.finish(look);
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
    const Kind first = kindOf(full[0]);

    // SOURCE (or SELECT while the file source is on) brings up the dialog.
    filesourcepanel();
    runpause();
    inslot = -1;
    {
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

} // namespace tavo
