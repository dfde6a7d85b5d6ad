// The WAVE reader: nothing changes until every file has been read, so a refusal keeps the
// loaded data. Files of 8- or 16-bit PCM are
// decoded here; every other sound file libsndfile reads (wider PCM, float, FLAC, AIFF…) is
// read through it, with the same checks, limits and labels. A whole recording reads the
// files libsndfile seeks exactly where they lie and decodes the others once to a spool.
#include "instrument/wave_reader.h"

#include "files/decoded_sound.h"
#include "files/file_bytes.h"
#include "files/file_messages.h"
#include "files/input_file.h"
#include "files/sound_file.h"
#include "files/wave_format.h"
#include "files/whole_recording.h"
#include "instrument/analyzer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace tavo {

namespace {

void warn(Host& host, const std::string& text, const char* title) {
    host.message(text, title, MessageIcon::Warning, MessageButtons::Ok);
}

// What a file's header says: the WAVE reader's reading, and libsndfile's for a file the WAVE
// reader refuses.
struct Header {
    WaveParse parsed = WaveParse::Invalid;
    WaveInfo info;
    std::unique_ptr<SoundFile> sound; // reads from the FileBytes it was opened on
    int chans() const { return sound ? sound->info().chans : info.chans; }
};

void readHeader(FileBytes& bytes, const std::string& path, Header& h) {
    h.parsed = parseWave(bytes, h.info);
    if (h.parsed == WaveParse::Invalid) h.sound = std::make_unique<SoundFile>(bytes, path);
}

// The messages of a header that cannot be used for code; false when refused.
bool judgeHeader(Host& host, const std::string& path, int code, const Header& h, int ioError,
                 const char* ioTitle) {
    const SoundOpen sound = h.sound ? h.sound->status() : SoundOpen::Ok;
    if (h.parsed == WaveParse::ReadError || sound == SoundOpen::ReadError) {
        warn(host, path + "\nError " + std::to_string(ioError), ioTitle);
        return false;
    }
    if (sound == SoundOpen::Invalid) {
        warn(host, path + "\n" + filetext::kWaveInvalid, filetext::kChooseTitle);
        return false;
    }
    if (sound == SoundOpen::Unsupported) {
        warn(host, path + "\n" + filetext::kFormatUnsupported, filetext::kChooseTitle);
        return false;
    }
    if (sound == SoundOpen::BadRate) {
        warn(host, path + "\n" + filetext::kBadFrequency + " (" + h.sound->info().badRate + "Hz)",
             filetext::kChooseTitle);
        return false;
    }
    if (h.chans() > 2) {
        // Which two of several channels are ChA and ChB is not for the reader to guess.
        warn(host,
             path + "\n" + filetext::kChannelsBefore + std::to_string(h.chans()) +
                 filetext::kChannelsAfter + "\n" + filetext::kTwoChannelsAtMost,
             filetext::kChooseTitle);
        return false;
    }
    if (h.chans() == 2 && code != 15) {
        const bool wave = !h.sound || h.sound->info().wave;
        warn(host,
             path + "\n" + (wave ? filetext::kWaveStereo : filetext::kSoundStereo) + "\n" +
                 filetext::kWaveStereoSlot,
             filetext::kChooseTitle);
        return false;
    }
    return true;
}

struct WaveFile {
    std::string path;
    std::unique_ptr<FileBytes> bytes;
    Header header;
    long long last = -1;

    const WaveInfo& info() const { return header.info; }
    const SoundFile* sound() const { return header.sound.get(); }
    double rate() const { return sound() ? sound()->info().rate : info().rate; }
    // The coding line of a one-channel file's label: "16bit", "24bit", "FLAC 16bit".
    std::string coding() const {
        return sound() ? sound()->info().format : std::to_string(info().bits) + "bit";
    }
    std::string formatText() const {
        return sound() ? sound()->info().formatText() : info().formatText();
    }
    // The word length of the integer samples; 0 for float and lossy codings.
    int bits() const { return sound() ? sound()->info().wordBits() : info().bits; }
    // The points the header gives when the file ends before them; 0 when it does not.
    std::int64_t cutFrom() const {
        if (sound()) return sound()->info().cutShort() ? sound()->info().declaredPoints : 0;
        return info().cutShort() ? info().declaredPoints() : 0;
    }
    // The points the file holds.
    std::int64_t points() const { return sound() ? sound()->info().points : info().points; }
    std::string rateAndSize() const {
        const std::uint64_t bytes = sound() ? sound()->info().dataBytes : info().dataBytes;
        const std::string hz =
            sound() ? std::to_string(sound()->info().rate) : std::to_string(info().rate);
        return hz + "Hz\n" + std::to_string(bytes) + "byte";
    }
};

} // namespace

bool checkwave(Host& host, const std::string& path, int code) {
    FileBytes bytes(path);
    if (!bytes.isOpen()) {
        warn(host, path + "\nError " + std::to_string(bytes.error()), filetext::kChooseTitle);
        return false;
    }
    Header h;
    readHeader(bytes, path, h);
    return judgeHeader(host, path, code, h, bytes.error(), filetext::kChooseTitle);
}

int Analyzer::readwave() {
    std::vector<int> slots;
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
            readHeader(*w.bytes, w.path, w.header);
            if (!judgeHeader(host(), w.path, inslot, w.header, w.bytes->error(),
                             filetext::kReadTitle))
                return 1;
            w.last = (w.sound() ? w.sound()->info().points : w.info().points) - 1;
            if (wholerec && w.last > filetext::kWholeMaxLast) {
                // The address bar could not reach its end.
                warn(host(), w.path + "\n" + filetext::kTooMany + "\n" + filetext::kWholeAtMost,
                     filetext::kReadTitle);
                return 1;
            }
            if (!wholerec && w.last > filetext::kMaxLast) {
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

    // The texts of the labels, while every file's header is at hand.
    const double rate = files[0].rate();
    std::string filename, fileinfo;
    auto details = [&](const WaveFile& w, const std::string& base) {
        return base + "\nmono\n" + w.coding() + "\n" + w.rateAndSize();
    };
    switch (inslot) {
    case 10:
        filename = "A←" + inbase[0] + "\nB←NULL";
        fileinfo = "FILE:\n[ChA]\n" + details(files[0], inbase[0]) + "\n\n[ChB]\nNULL";
        break;
    case 11:
        filename = "A←NULL\nB←" + inbase[1];
        fileinfo = "FILE:\n[ChA]\nNULL\n\n[ChB]\n" + details(files[0], inbase[1]);
        break;
    case 12:
        filename = "A←" + inbase[0] + "\nB←" + inbase[1];
        fileinfo = "FILE:\n[ChA]\n" + details(files[0], inbase[0]) + "\n\n[ChB]\n" +
                   details(files[1], inbase[1]);
        break;
    default:
        filename = inbase[2];
        fileinfo = "FILE:\n[ChA,ChB]\n" + inbase[2] + "\n" + files[0].formatText() + "\n" +
                   files[0].rateAndSize();
        break;
    }

    // A file cut short is read as far as it goes, and the user is told once it is loaded.
    std::vector<std::string> cutNotices;
    for (const WaveFile& w : files)
        if (const std::int64_t declared = w.cutFrom(); declared > 0)
            cutNotices.push_back(w.path + "\n" + filetext::kCutBefore + std::to_string(declared) +
                                 filetext::kCutMiddle + std::to_string(w.points()) +
                                 filetext::kCutAfter);

    long long last = files[0].last;
    for (const WaveFile& w : files) last = std::min(last, w.last);
    std::shared_ptr<WholeRecording> whole;
    if (wholerec) {
        // The recording is read where it lies, frame by frame; until it is in place nothing
        // has changed, so a failure keeps the loaded data.
        try {
            whole = std::make_shared<WholeRecording>(rate);
            for (std::size_t k = 0; k < files.size(); ++k) {
                WaveFile& w = files[k];
                const int column = inslot == 11 ? 1 : static_cast<int>(k);
                if (w.header.sound && w.header.sound->info().exactSeek) {
                    whole->addSound(std::move(w.bytes), std::move(w.header.sound), column, w.path);
                    continue;
                }
                if (SoundFile* sound = w.header.sound.get()) {
                    // Seeking would land beside the point: the samples are decoded once.
                    DecodedSound decoded = decodeSound(*sound, last + 1, host());
                    if (decoded.cancelled) return 1;
                    if (!decoded.map) {
                        warn(host(),
                             w.path + "\n" +
                                 (decoded.error == fileerror::kOverflow
                                      ? std::string(filetext::kNumberTooLarge)
                                      : "Error " + std::to_string(decoded.error)),
                             filetext::kReadTitle);
                        return 1;
                    }
                    whole->addSpool(std::move(decoded.map), last + 1, column,
                                    sound->info().chans == 2, w.path);
                    continue;
                }
                auto map = std::make_unique<MappedFile>(w.path);
                const std::uint64_t end =
                    w.info().dataOffset + static_cast<std::uint64_t>(w.info().points) *
                                              static_cast<std::uint64_t>(w.info().blockBytes());
                const int err = map->error() != 0   ? map->error()
                                : map->size() < end ? fileerror::kPastEnd
                                                    : 0;
                if (err != 0) {
                    warn(host(), w.path + "\nError " + std::to_string(err), filetext::kReadTitle);
                    return 1;
                }
                whole->addWave(std::move(map), w.info(), column, w.path);
            }
        } catch (const std::bad_alloc&) {
            current = files[0].path;
            outOfMemory();
            return 1;
        }
        filelast = static_cast<std::int32_t>(last);
        filedata = Array2D<double>();
    }

    // Sample steps, into a buffer of their own: a file that fails here keeps the loaded data.
    Array2D<double> data;
    if (!whole) {
        try {
            current = files[0].path;
            data.redim(0, static_cast<std::int32_t>(last), 0, 1);
            std::vector<std::uint8_t> raw;
            for (std::size_t k = 0; k < files.size(); ++k) {
                WaveFile& w = files[k];
                current = w.path;
                const int column = inslot == 11 ? 1 : static_cast<int>(k);
                if (SoundFile* sound = w.header.sound.get()) {
                    const std::int64_t got =
                        sound->read(data.column(column),
                                    sound->info().chans == 2 ? data.column(1) : nullptr, last + 1);
                    if (got < last + 1) {
                        if (sound->badSample()) {
                            warn(host(), w.path + "\n" + filetext::kNumberTooLarge,
                                 filetext::kReadTitle);
                            return 1;
                        }
                        const int err = sound->error() != 0 ? sound->error() : fileerror::kPastEnd;
                        warn(host(), w.path + "\nError " + std::to_string(err),
                             filetext::kReadTitle);
                        return 1;
                    }
                    continue;
                }
                const WaveInfo& info = w.info();
                const auto need = static_cast<std::size_t>(last + 1) *
                                  static_cast<std::size_t>(info.blockBytes());
                raw.assign(need, 0);
                const std::size_t got = w.bytes->readAt(info.dataOffset, raw);
                if (got < need) {
                    // The file shrank or the device failed after the header was read.
                    const int err = w.bytes->error() != 0 ? w.bytes->error() : fileerror::kPastEnd;
                    warn(host(), w.path + "\nError " + std::to_string(err), filetext::kReadTitle);
                    return 1;
                }
                decodeWave(raw, last + 1, info, data.column(column),
                           info.chans == 2 ? data.column(1) : nullptr);
            }
        } catch (const std::bad_alloc&) {
            outOfMemory();
            return 1;
        }
        filelast = static_cast<std::int32_t>(last);
        filedata = std::move(data);
    }
    filefs = rate;
    filewhole = std::move(whole);
    // Sound files read at ±1 V full scale; a channel's word length is its file's.
    for (std::size_t ch = 0; ch < 2; ++ch) {
        const WaveFile& w = files[inslot == 12 && ch == 1 ? 1 : 0];
        const bool loaded = inslot == 10 ? ch == 0 : inslot == 11 ? ch == 1 : true;
        filefullscale[ch] = loaded ? 1 : 0;
        filebits[ch] = loaded ? w.bits() : 0;
    }
    panel.lblfilename.caption = std::move(filename);
    panel.lblfile.caption = std::move(fileinfo);
    for (const std::string& notice : cutNotices)
        host().message(notice, filetext::kReadTitle, MessageIcon::Information, MessageButtons::Ok);
    return 0;
}

} // namespace tavo
