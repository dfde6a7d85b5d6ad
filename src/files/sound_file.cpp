#include "files/sound_file.h"

#include "core/number_text.h"
#include "files/sound_seeking.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>

namespace tavo {

namespace {

// Points converted per call into libsndfile: bounded memory whatever the channel count.
constexpr std::int64_t kPiecePoints = 4096;

SNDFILE* handle(void* file) {
    return static_cast<SNDFILE*>(file);
}

SoundFile::Cursor& cursorOf(void* user) {
    return *static_cast<SoundFile::Cursor*>(user);
}

// libsndfile reads the file through the same byte source as the WAVE reader, so a failing
// device gives the same codes after "Error ".
sf_count_t sourceLength(void* user) {
    return static_cast<sf_count_t>(cursorOf(user).src->size());
}

sf_count_t sourceSeek(sf_count_t offset, int whence, void* user) {
    SoundFile::Cursor& c = cursorOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = c.pos;
    else if (whence == SEEK_END)
        base = static_cast<sf_count_t>(c.src->size());
    const sf_count_t to = base + offset;
    if (to < 0) return -1;
    c.pos = to;
    return to;
}

sf_count_t sourceRead(void* out, sf_count_t count, void* user) {
    SoundFile::Cursor& c = cursorOf(user);
    if (count <= 0) return 0;
    const std::size_t got =
        c.src->readAt(static_cast<std::uint64_t>(c.pos),
                      std::span(static_cast<std::uint8_t*>(out), static_cast<std::size_t>(count)));
    c.pos += static_cast<sf_count_t>(got);
    return static_cast<sf_count_t>(got);
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t sourceTell(void* user) {
    return cursorOf(user).pos;
}

// Opens src through libsndfile with its own cursor (which must outlive the handle).
SNDFILE* openVirtual(ByteSource& src, SoundFile::Cursor& cursor, SF_INFO& sf) {
    cursor.src = &src;
    cursor.pos = 0;
    SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
    sf = SF_INFO{};
    return sf_open_virtual(&io, SFM_READ, &sf, &cursor);
}

// A libsndfile handle that closes itself.
struct Handle {
    SoundFile::Cursor cursor;
    SF_INFO sf{};
    SNDFILE* file = nullptr;
    explicit Handle(ByteSource& src) { file = openVirtual(src, cursor, sf); }
    ~Handle() {
        if (file) sf_close(file);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

std::uint32_t bigU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The sampling rate of an AIFF (or AIFF-C) file's COMM chunk as text when it is no usable
// number of samples per second (below 1 Hz, beyond an int, infinite or NaN): libsndfile
// turns such a rate into some integer. Empty when the rate is usable or no COMM chunk is
// found.
std::optional<double> badAiffRate(ByteSource& src) {
    const std::uint64_t size = src.size();
    std::uint64_t offset = 12;
    // Each step moves on by at least 8 bytes, so the walk ends with the file.
    while (offset + 8 <= size) {
        std::array<std::uint8_t, 8> head{};
        if (src.readAt(offset, head) != head.size()) return std::nullopt;
        const std::uint32_t chunkSize = bigU32(head.data() + 4);
        if (std::memcmp(head.data(), "COMM", 4) == 0) {
            // Channels (2 bytes), frames (4), sample size (2), then the rate as an 80-bit
            // extended float: sign and exponent (2 bytes), the mantissa (8).
            std::array<std::uint8_t, 10> rate{};
            if (src.readAt(offset + 16, rate) != rate.size()) return std::nullopt;
            const bool negative = (rate[0] & 0x80) != 0;
            const int exponent = ((rate[0] & 0x7F) << 8) | rate[1];
            std::uint64_t mantissa = 0;
            for (std::size_t i = 2; i < rate.size(); ++i) mantissa = (mantissa << 8) | rate[i];
            if (exponent == 0x7FFF) {
                // Infinity has a mantissa of the integer bit alone.
                if (mantissa << 1 != 0) return std::numeric_limits<double>::quiet_NaN();
                return negative ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
            }
            double hz = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
            if (negative) hz = -hz;
            // At least 1 Hz, and a count of samples per second an int holds.
            if (hz >= 1 && hz <= std::numeric_limits<int>::max()) return std::nullopt;
            return hz;
        }
        offset += 8 + std::uint64_t{chunkSize} + (chunkSize & 1u);
    }
    return std::nullopt;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// WAVE codings libsndfile decodes: when it still refuses such a file, the file is damaged.
bool readableWaveCoding(std::uint16_t code) {
    switch (code) {
    case 0:      // no format chunk found at all
    case 0x0001: // PCM
    case 0x0002: // MS ADPCM
    case 0x0003: // IEEE float
    case 0x0006: // A-law
    case 0x0007: // μ-law
    case 0x0011: // IMA ADPCM
    case 0x0031: // GSM 6.10
        return true;
    default:
        return false;
    }
}

// The sample coding as the file labels show it.
std::string codingText(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8bit";
    case SF_FORMAT_PCM_16:
        return "16bit";
    case SF_FORMAT_PCM_24:
        return "24bit";
    case SF_FORMAT_PCM_32:
        return "32bit";
    case SF_FORMAT_FLOAT:
        return "32bit float";
    case SF_FORMAT_DOUBLE:
        return "64bit float";
    case SF_FORMAT_ULAW:
        return "μ-law";
    case SF_FORMAT_ALAW:
        return "A-law";
    case SF_FORMAT_IMA_ADPCM:
        return "IMA ADPCM";
    case SF_FORMAT_MS_ADPCM:
        return "MS ADPCM";
    case SF_FORMAT_GSM610:
        return "GSM 6.10";
    case SF_FORMAT_VORBIS:
        return "Vorbis";
    case SF_FORMAT_OPUS:
        return "Opus";
    case SF_FORMAT_ALAC_16:
        return "ALAC 16bit";
    case SF_FORMAT_ALAC_20:
        return "ALAC 20bit";
    case SF_FORMAT_ALAC_24:
        return "ALAC 24bit";
    case SF_FORMAT_ALAC_32:
        return "ALAC 32bit";
    case SF_FORMAT_MPEG_LAYER_I:
        return "MP1";
    case SF_FORMAT_MPEG_LAYER_II:
        return "MP2";
    case SF_FORMAT_MPEG_LAYER_III:
        return "MP3";
    default: {
        SF_FORMAT_INFO fi{};
        fi.format = format & SF_FORMAT_SUBMASK;
        if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof fi) == 0 && fi.name)
            return fi.name;
        return "?";
    }
    }
}

// The container's short name before the coding; none for WAVE, whose labels show the coding
// alone as the WAVE reader's do.
std::string containerText(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_MPEG: // the coding says MP3
        return "";
    case SF_FORMAT_OGG:
        return "Ogg";
    case SF_FORMAT_NIST:
        return "NIST";
    default: {
        SF_FORMAT_INFO fi{};
        fi.format = format & SF_FORMAT_TYPEMASK;
        if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof fi) != 0 || !fi.name) return "";
        // "AIFF (Apple/SGI)" -> "AIFF"
        const std::string name = fi.name;
        return name.substr(0, name.find(" ("));
    }
    }
}

// Bytes per sample of the uncompressed codings; 0 for compressed data.
int sampleBytes(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    if (major == SF_FORMAT_FLAC || major == SF_FORMAT_OGG || major == SF_FORMAT_MPEG) return 0;
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

} // namespace

int SoundInfo::wordBits() const {
    const std::size_t at = format.find("bit");
    if (at == std::string::npos || format.find("float") != std::string::npos) return 0;
    std::size_t from = at;
    while (from > 0 && format[from - 1] >= '0' && format[from - 1] <= '9') --from;
    return from < at ? std::stoi(format.substr(from, at - from)) : 0;
}

std::string SoundInfo::formatText() const {
    return format + "\n" + (chans == 2 ? "stereo" : "mono");
}

SoundFile::SoundFile(ByteSource& src, const std::string& name) : src_(src) {
    SF_INFO sf{};
    SNDFILE* file = openVirtual(src_, cursor_, sf);
    if (!file) {
        status_ = classifyRefusal(name);
        return;
    }
    file_ = file;
    if (src_.error() != 0) {
        status_ = SoundOpen::ReadError;
        return;
    }
    const int major = sf.format & SF_FORMAT_TYPEMASK;
    if (major == SF_FORMAT_AIFF) {
        const std::optional<double> rate = badAiffRate(src_);
        if (src_.error() != 0) {
            status_ = SoundOpen::ReadError;
            return;
        }
        if (rate) {
            info_.badRate = gtext(*rate);
            status_ = SoundOpen::BadRate;
            return;
        }
    }
    if (sf.channels < 1 || sf.samplerate <= 0 || sf.frames < 0) {
        status_ = SoundOpen::Invalid;
        return;
    }
    // Integer samples come as value / 2^(bits-1), so full scale is ±1 V as in the WAVE reader.
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    info_.chans = sf.channels;
    info_.rate = sf.samplerate;
    const int bytes = sampleBytes(sf.format);
    // libsndfile gives the largest count for a length left unknown (a FLAC stream's total of
    // 0); a count of coded data is the header's word alone, and a damaged header can give any
    // count: either is taken only once the data is found to reach it, else the file is
    // decoded to its end.
    const bool unknown = sf.frames == SF_COUNT_MAX;
    info_.declaredPoints = unknown ? -1 : static_cast<std::int64_t>(sf.frames);
    info_.points = info_.declaredPoints;
    if (unknown || (bytes == 0 && !reaches(info_.declaredPoints))) {
        info_.points = countPoints(sf.channels);
        if (info_.points < 0) {
            status_ = SoundOpen::ReadError;
            return;
        }
    }
    if (major == SF_FORMAT_WAV && bytes > 0) {
        // libsndfile stops uncompressed samples where the file ends; the data chunk's size
        // tells whether it was cut short there.
        WaveInfo wave;
        parseWave(src_, wave);
        if (src_.error() != 0) {
            status_ = SoundOpen::ReadError;
            return;
        }
        if (wave.cutShort()) info_.declaredPoints = wave.declaredPoints();
    }
    info_.dataBytes = bytes > 0 ? static_cast<std::uint64_t>(info_.points) *
                                      static_cast<std::uint64_t>(sf.channels) *
                                      static_cast<std::uint64_t>(bytes)
                                : src_.size();
    const std::string container = containerText(sf.format);
    const std::string coding = codingText(sf.format);
    info_.format = container.empty() ? coding : container + " " + coding;
    info_.wave = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
    info_.exactSeek = seeksExactly(sf.format, src_);
    status_ = SoundOpen::Ok;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(handle(file_));
}

bool SoundFile::reaches(std::int64_t points) {
    if (points <= 0) return false;
    // A handle of its own: a failed seek leaves libsndfile's FLAC decoder unable to read on.
    Handle h(src_);
    if (!h.file) return false;
    if (sf_seek(h.file, static_cast<sf_count_t>(points - 1), SEEK_SET) != points - 1) return false;
    std::vector<double> point(static_cast<std::size_t>(std::max(h.sf.channels, 1)));
    return sf_readf_double(h.file, point.data(), 1) == 1;
}

std::int64_t SoundFile::countPoints(int chans) {
    Handle h(src_);
    if (!h.file) return src_.error() != 0 ? -1 : 0;
    std::vector<float> piece(static_cast<std::size_t>(kPiecePoints) *
                             static_cast<std::size_t>(chans));
    std::int64_t points = 0;
    for (sf_count_t got; (got = sf_readf_float(h.file, piece.data(), kPiecePoints)) > 0;)
        points += got;
    return src_.error() != 0 ? -1 : points;
}

SoundOpen SoundFile::classifyRefusal(const std::string& name) {
    if (src_.error() != 0) return SoundOpen::ReadError;
    std::array<std::uint8_t, 12> head{};
    const std::size_t got = src_.readAt(0, head);
    if (src_.error() != 0) return SoundOpen::ReadError;
    const bool riff = got >= 4 && (tagIs(head.data(), "RIFF") || tagIs(head.data(), "RIFX") ||
                                   tagIs(head.data(), "RF64"));
    if (riff && (got < 12 || tagIs(head.data() + 8, "WAVE"))) {
        WaveInfo wave;
        parseWave(src_, wave);
        if (src_.error() != 0) return SoundOpen::ReadError;
        return readableWaveCoding(wave.format) ? SoundOpen::Invalid : SoundOpen::Unsupported;
    }
    // libsndfile refuses some AIFF files for their rate alone (a negative one): say so.
    if (got >= 12 && tagIs(head.data(), "FORM") &&
        (tagIs(head.data() + 8, "AIFF") || tagIs(head.data() + 8, "AIFC"))) {
        const std::optional<double> rate = badAiffRate(src_);
        if (src_.error() != 0) return SoundOpen::ReadError;
        if (rate) {
            info_.badRate = gtext(*rate);
            return SoundOpen::BadRate;
        }
    }
    // The user took it for a WAVE file; it is none.
    if (lowerExtension(name) == ".wav") return SoundOpen::Invalid;
    return SoundOpen::Unsupported;
}

std::int64_t SoundFile::read(double* chA, double* chB, std::int64_t n) {
    if (status_ != SoundOpen::Ok || n <= 0) return 0;
    const auto chans = static_cast<std::size_t>(info_.chans);
    std::int64_t done = 0;
    while (done < n) {
        const std::int64_t want = std::min(n - done, kPiecePoints);
        piece_.resize(static_cast<std::size_t>(want) * chans);
        const sf_count_t got = sf_readf_double(handle(file_), piece_.data(), want);
        if (got <= 0) break;
        for (std::int64_t i = 0; i < got; ++i) {
            const double* point = piece_.data() + static_cast<std::size_t>(i) * chans;
            // A NaN or infinity would spoil every average it enters.
            if (!std::isfinite(point[0]) || (chans >= 2 && !std::isfinite(point[1]))) {
                badSample_ = true;
                return done + i;
            }
            chA[done + i] = point[0];
            if (chB && chans >= 2) chB[done + i] = point[1];
        }
        done += got;
        if (got < want) break;
    }
    return done;
}

bool SoundFile::seek(std::int64_t point) {
    if (status_ != SoundOpen::Ok || point < 0 || point > info_.points) return false;
    return sf_seek(handle(file_), static_cast<sf_count_t>(point), SEEK_SET) == point;
}

std::string soundFilePatterns() {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    std::vector<std::string> exts;
    auto add = [&](const std::string& ext) {
        if (std::find(exts.begin(), exts.end(), ext) == exts.end()) exts.push_back(ext);
    };
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO fi{};
        fi.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &fi, sizeof fi) != 0 || !fi.extension)
            continue;
        const std::string ext = fi.extension;
        // WAVE has its own choice; headerless data cannot be opened without being told its
        // coding.
        if (ext == "wav" || ext == "raw") continue;
        add(ext);
        // The other names these files commonly carry.
        if (ext == "aiff") add("aif");
        if (ext == "oga") {
            add("ogg");
            add("opus");
        }
        if (ext == "m1a") add("mp3");
    }
    std::string patterns;
    for (const std::string& ext : exts) patterns += (patterns.empty() ? "*." : ";*.") + ext;
    return patterns;
}

bool soundFileName(const std::string& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".wav") return true;
    if (ext.size() < 2) return false;
    const std::string patterns = ";" + soundFilePatterns() + ";";
    return patterns.find(";*" + ext + ";") != std::string::npos;
}

std::string soundLibraryVersion() {
    // libsndfile says "libsndfile-1.2.0": the number after its name.
    const std::string said = sf_version_string();
    const std::size_t start = said.find('-') + 1;
    return said.substr(start, said.find('-', start) - start);
}

} // namespace tavo
