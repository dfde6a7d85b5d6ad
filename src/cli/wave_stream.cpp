/*
 * Streams points from a sound file. The constructor parses the header with the WAVE parser. If the
 * parser accepts it, read() decodes raw blocks itself from the data offset on. If the parser calls
 * the header Invalid, a SoundFile over the same bytes takes over, and judgeSound() turns its
 * status into failure_. done_ counts the points handed out on either path, which bounds each read
 * and feeds progress().
 */
#include "cli/wave_stream.h"

#include "files/file_messages.h"

#include <algorithm>

namespace tavo::cli {

namespace {

// Points decoded per read of the file: 64 KiB of 16-bit stereo.
constexpr std::size_t kPiecePoints = 16384;

} // namespace

WaveStream::WaveStream(const std::string& path) : path_(path), bytes_(path) {
    if (!bytes_.file().isOpen()) {
        fail(bytes_.file().error());
        return;
    }
    const WaveParse parsed = parseWave(bytes_, info_);
    if (parsed == WaveParse::ReadError) {
        fail(bytes_.file().error());
        return;
    }
    if (parsed == WaveParse::Invalid) {
        // The WAVE parser refused the header, so SoundFile reads the same bytes instead.
        sound_ = std::make_unique<SoundFile>(bytes_, path_);
        judgeSound();
        return;
    }
    // The raw decoder reads from the data chunk on, so the file is positioned there before any
    // read().
    if (!bytes_.file().seek(info_.dataOffset)) fail(bytes_.file().error());
}

void WaveStream::judgeSound() {
    using namespace filetext;
    switch (sound_->status()) {
    case SoundOpen::Ok:
        break;
    case SoundOpen::ReadError:
        fail(sound_->error());
        return;
    case SoundOpen::Invalid:
        failure_ = path_ + "\n" + kWaveInvalid;
        return;
    case SoundOpen::Unsupported:
        failure_ = path_ + "\n" + kFormatUnsupported;
        return;
    case SoundOpen::BadRate:
        failure_ = path_ + "\n" + kBadFrequency + " (" + sound_->info().badRate + "Hz)";
        return;
    }
    const int chans = sound_->info().chans;
    if (chans > 2) {
        // Which two of several channels are ChA and ChB is not for the reader to guess.
        failure_ = path_ + "\n" + kChannelsBefore + std::to_string(chans) + kChannelsAfter + "\n" +
                   kTwoChannelsAtMost;
    }
}

std::string WaveStream::cutMessage() const {
    // A failed stream reports only its failure.
    if (!ok()) return {};
    const bool cut = sound_ ? sound_->info().cutShort() : info_.cutShort();
    if (!cut) return {};
    const std::int64_t declared = sound_ ? sound_->info().declaredPoints : info_.declaredPoints();
    return path_ + "\n" + filetext::kCutBefore + std::to_string(declared) + filetext::kCutMiddle +
           std::to_string(totalPoints()) + filetext::kCutAfter;
}

void WaveStream::fail(int code) {
    // A zero code still gives a device error number, so the message never reads "Error 0".
    failure_ = path_ + "\nError " + std::to_string(code != 0 ? code : fileerror::kDeviceIo);
}

std::size_t WaveStream::readSound(double* a, double* b, std::size_t n) {
    // The request is clamped to the points left, so reading stops at the count the header gives.
    const std::int64_t want =
        std::min<std::int64_t>(static_cast<std::int64_t>(n), sound_->info().points - done_);
    if (want <= 0) return 0;
    const std::int64_t got = sound_->read(a, channels() == 2 ? b : nullptr, want);
    done_ += got;
    if (got < want) {
        // A short read is a failure. A sample out of range gets its own message; otherwise the
        // message carries the file's error or, when there is none, the past-end code.
        if (sound_->badSample())
            failure_ = path_ + "\n" + filetext::kNumberTooLarge;
        else
            fail(sound_->error() != 0 ? sound_->error() : fileerror::kPastEnd);
    }
    return static_cast<std::size_t>(got);
}

std::size_t WaveStream::read(double* a, double* b, std::size_t n) {
    if (!ok()) return 0;
    if (sound_) return readSound(a, b, n);
    // This is the number of bytes per point. For 16-bit stereo it is 4, so a full piece of 16384
    // points reads 65536 bytes.
    const auto block = static_cast<std::size_t>(info_.blockBytes());
    std::size_t got = 0;
    while (got < n && done_ < info_.points) {
        const std::size_t want = std::min<std::size_t>(
            {n - got, kPiecePoints, static_cast<std::size_t>(info_.points - done_)});
        raw_.resize(want * block);
        const std::size_t bytes = bytes_.file().read(raw_.data(), raw_.size());
        if (bytes < raw_.size()) {
            // The header promised these bytes: the file shrank or the device failed.
            fail(bytes_.file().error() != 0 ? bytes_.file().error() : fileerror::kPastEnd);
            // failure_ is now set, so the next read() returns 0; the points decoded before this
            // piece still count.
            return got;
        }
        decodeWave(raw_, static_cast<std::int64_t>(want), info_, a + got,
                   info_.chans == 2 ? b + got : nullptr);
        got += want;
        done_ += static_cast<std::int64_t>(want);
    }
    return got;
}

double WaveStream::progress() const {
    const std::int64_t points = totalPoints();
    // A file of no points counts as fully read.
    return points > 0 ? static_cast<double>(done_) / static_cast<double>(points) : 1;
}

int WaveStream::wordBits() const {
    return sound_ ? sound_->info().wordBits() : info_.bits;
}

} // namespace tavo::cli
