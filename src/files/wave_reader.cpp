// The WAVE reader: the header steps of every file change nothing, so a refusal keeps the
// loaded data; from the sample steps on the old data is gone.
#include "files/wave_reader.h"

#include "core/analyzer.h"
#include "files/file_bytes.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/wave_format.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace tavo {

namespace {

// Every message in this file goes through here, with the warning icon and only an OK button, so
// callers choose just the text and the title.
void warn(Host& host, const std::string& text, const char* title) {
    host.message(text, title, MessageIcon::Warning, MessageButtons::Ok);
}

// The messages of a header that cannot be used for code; false when refused.
bool judgeHeader(Host& host, const std::string& path, int code, WaveParse parsed,
                 const WaveInfo& info, int ioError, const char* ioTitle) {
    // A failed read is reported before Invalid, with the source's own error code under the
    // caller's title; an invalid header always gets the choose-file title, whichever caller asks.
    if (parsed == WaveParse::ReadError) {
        warn(host, path + "\nError " + std::to_string(ioError), ioTitle);
        return false;
    }
    if (parsed == WaveParse::Invalid) {
        warn(host, path + "\n" + filetext::kWaveInvalid, filetext::kChooseTitle);
        return false;
    }
    // A stereo file is refused for every layout code but 15, the only layout that takes both
    // channels from one file; a mono file passes for any code, 15 included.
    if (info.chans == 2 && code != 15) {
        warn(host, path + "\n" + filetext::kWaveStereo + "\n" + filetext::kWaveStereoSlot,
             filetext::kChooseTitle);
        return false;
    }
    return true;
}

// One input between the two steps: bytes keeps the file open until its samples are read, and last
// is the 0-based index of the last point to use (1000 complete points give 999), −1 until the
// header is accepted.
struct WaveFile {
    std::string path;
    std::unique_ptr<FileBytes> bytes;
    WaveInfo info;
    long long last = -1;
};

} // namespace

// Runs readwave's header judgement on its own: the file is opened just for the check and closes
// when bytes leaves scope, and every message carries the choose-file title.
bool checkwave(Host& host, const std::string& path, int code) {
    FileBytes bytes(path);
    if (!bytes.isOpen()) {
        warn(host, path + "\nError " + std::to_string(bytes.error()), filetext::kChooseTitle);
        return false;
    }
    WaveInfo info;
    const WaveParse parsed = parseWave(bytes, info);
    return judgeHeader(host, path, code, parsed, info, bytes.error(), filetext::kChooseTitle);
}

// Returns 0 when loaded, 1 when refused before anything changed, so the loaded data stays, and 2
// when a failure came after filedata was resized and the old data is lost.
int Analyzer::readwave() {
    std::vector<int> slots;
    // The layout code picks the infile entries: 10 and 11 read entry 0 or 1, 12 reads both, 15
    // reads entry 2; any other code returns 1 without a message.
    switch (inslot) {
    case 10:
    case 11:
        slots = {inslot - 10};
        break;
    case 12:
        slots = {0, 1};
        break;
    case 15:
        slots = {2};
        break;
    default:
        return 1;
    }

    // Header steps; every file stays open until the samples have been read.
    std::vector<WaveFile> files;
    std::string current;
    auto outOfMemory = [&] {
        warn(host(), current + "\nError " + std::to_string(fileerror::kOutOfMemory),
             filetext::kReadTitle);
    };
    try {
        for (const int slot : slots) {
            WaveFile w;
            w.path = current = infile[static_cast<std::size_t>(slot)];
            w.bytes = std::make_unique<FileBytes>(w.path);
            if (!w.bytes->isOpen()) {
                warn(host(), w.path + "\nError " + std::to_string(w.bytes->error()),
                     filetext::kReadTitle);
                return 1;
            }
            const WaveParse parsed = parseWave(*w.bytes, w.info);
            if (!judgeHeader(host(), w.path, inslot, parsed, w.info, w.bytes->error(),
                             filetext::kReadTitle))
                return 1;
            w.last = w.info.points - 1;
            // An overlong file is cut to kMaxLast after a warning and still loaded; a file ending
            // before lastpt is refused, its message giving npoint.
            if (w.last > filetext::kMaxLast) {
                warn(host(), w.path + "\n" + filetext::kTooMany + "\n" + filetext::kFirstOnly,
                     filetext::kReadTitle);
                w.last = filetext::kMaxLast;
            } else if (w.last < lastpt) {
                warn(host(), w.path + "\nData < " + std::to_string(npoint), filetext::kReadTitle);
                return 1;
            }
            files.push_back(std::move(w));
        }
    } catch (const std::bad_alloc&) {
        // Nothing has been touched yet: the loaded data stays.
        outOfMemory();
        return 1;
    }

    // Sample steps: the old data goes now.
    try {
        // All files are read to the shortest one's last point: lasts 999 and 1499 load points 0 …
        // 999 into both columns.
        long long last = files[0].last;
        for (const WaveFile& w : files) last = std::min(last, w.last);
        filelast = static_cast<std::int16_t>(last);
        current = files[0].path;
        // redim replaces the loaded data, so every failure from here on returns 2.
        filedata.redim(0, filelast, 0, 1);
        std::vector<std::uint8_t> raw;
        for (std::size_t k = 0; k < files.size(); ++k) {
            WaveFile& w = files[k];
            current = w.path;
            // need counts whole points only: 1000 points of 16-bit stereo take 1000 × 4 = 4000
            // bytes; raw is zero-filled and reused across files.
            const auto need =
                static_cast<std::size_t>(last + 1) * static_cast<std::size_t>(w.info.blockBytes());
            raw.assign(need, 0);
            const std::size_t got = w.bytes->readAt(w.info.dataOffset, raw);
            // With no code from the source, kPastEnd is shown instead.
            if (got < need) {
                // The file shrank or the device failed after the header was read.
                const int err = w.bytes->error() != 0 ? w.bytes->error() : fileerror::kPastEnd;
                warn(host(), w.path + "\nError " + std::to_string(err), filetext::kReadTitle);
                return 2;
            }
            // Layout 11 reads its one file into column 1; otherwise file k goes to column k, and a
            // stereo file's second channel to column 1.
            const int column = inslot == 11 ? 1 : static_cast<int>(k);
            decodeWave(raw, last + 1, w.info, filedata.column(column),
                       w.info.chans == 2 ? filedata.column(1) : nullptr);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return 2;
    }
    // The rate is the first file's: in layout 12 the second file's rate only appears in its
    // caption.
    filefs = files[0].info.rate;

    auto rateAndSize = [](const WaveFile& w) {
        return std::to_string(w.info.rate) + "Hz\n" + std::to_string(w.info.dataBytes) + "byte";
    };
    auto details = [&](const WaveFile& w, const std::string& base) {
        return base + "\nmono\n" + std::to_string(w.info.bits) + "bit\n" + rateAndSize(w);
    };
    // In layout 11 the one file read is files[0], yet its caption shows inbase[1]; details always
    // says mono, as a stereo file gets here only in layout 15, which shows formatText instead.
    switch (inslot) {
    case 10:
        panel.lblfilename.caption = "A←" + inbase[0] + "\nB←NULL";
        panel.lblfile.caption = "FILE:\n[ChA]\n" + details(files[0], inbase[0]) + "\n\n[ChB]\nNULL";
        break;
    case 11:
        panel.lblfilename.caption = "A←NULL\nB←" + inbase[1];
        panel.lblfile.caption = "FILE:\n[ChA]\nNULL\n\n[ChB]\n" + details(files[0], inbase[1]);
        break;
    case 12:
        panel.lblfilename.caption = "A←" + inbase[0] + "\nB←" + inbase[1];
        panel.lblfile.caption = "FILE:\n[ChA]\n" + details(files[0], inbase[0]) + "\n\n[ChB]\n" +
                                details(files[1], inbase[1]);
        break;
    default:
        panel.lblfilename.caption = inbase[2];
        panel.lblfile.caption = "FILE:\n[ChA,ChB]\n" + inbase[2] + "\n" +
                                files[0].info.formatText() + "\n" + rateAndSize(files[0]);
        break;
    }
    return 0;
}

} // namespace tavo
