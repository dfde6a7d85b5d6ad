/*
 * Assembles a recording from parts, each writing its points into one or both output columns: a
 * mapped WAVE data chunk decoded on demand, a sound-file decoder kept positioned between reads, a
 * mapped spool of doubles stored channel after channel, or one column of another recording.
 * WholeRecording::read zeroes both outputs, then splits the span into runs that stop at the end of
 * the shortest part and wrap to point 0, asking every part for each run. The first part to fail
 * ends the read, leaves its name and code in failedName_ and error_, and leaves both outputs zero.
 */
#include "files/whole_recording.h"

#include "files/file_error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

namespace tavo {

// One file of the recording: it writes the columns it feeds for points start … start + n − 1
// (all inside the file).
class WholeRecording::Part {
  public:
    Part(int column, std::string name) : column_(column), name_(std::move(name)) {}
    virtual ~Part() = default;
    virtual std::int64_t points() const = 0;
    virtual bool stereo() const = 0;
    // 0, or the failure code; a and b are the recording's columns.
    virtual int read(std::int64_t start, std::int64_t n, double* a, double* b) = 0;
    int column() const { return column_; }
    const std::string& name() const { return name_; }

  protected:
    // Where channel 0 goes.
    double* first(double* a, double* b) const { return column_ == 1 ? b : a; }

  private:
    // Any column but 1 counts as column 0, in first() and in channels() alike.
    int column_;
    std::string name_;
};

namespace {

class WavePart : public WholeRecording::Part {
  public:
    WavePart(std::unique_ptr<MappedFile> map, const WaveInfo& info, int column, std::string name)
        : Part(column, std::move(name)), map_(std::move(map)), info_(info) {}
    std::int64_t points() const override { return info_.points; }
    bool stereo() const override { return info_.chans == 2; }
    // Point start lies at dataOffset + start × blockBytes, e.g. start 100 of 16-bit stereo is 400
    // bytes in; only the run's bytes are mapped, and a null piece returns the mapping's error
    // code.
    int read(std::int64_t start, std::int64_t n, double* a, double* b) override {
        const auto block = static_cast<std::uint64_t>(info_.blockBytes());
        const std::uint64_t bytes = static_cast<std::uint64_t>(n) * block;
        const std::uint8_t* p =
            map_->piece(info_.dataOffset + static_cast<std::uint64_t>(start) * block, bytes);
        if (!p) return map_->error();
        decodeWave(std::span(p, static_cast<std::size_t>(bytes)), n, info_, first(a, b),
                   stereo() ? b : nullptr);
        return 0;
    }

  private:
    std::unique_ptr<MappedFile> map_;
    WaveInfo info_;
};

class SoundPart : public WholeRecording::Part {
  public:
    SoundPart(std::unique_ptr<ByteSource> bytes, std::unique_ptr<SoundFile> sound, int column,
              std::string name)
        : Part(column, std::move(name)), bytes_(std::move(bytes)), sound_(std::move(sound)) {}
    std::int64_t points() const override { return sound_->info().points; }
    bool stereo() const override { return sound_->info().chans == 2; }
    int read(std::int64_t start, std::int64_t n, double* a, double* b) override {
        // Playback reads on where the last frame began, so the decoder is moved only when
        // it is elsewhere.
        if (start != position_ && !sound_->seek(start)) {
            position_ = -1;
            return sound_->error() != 0 ? sound_->error() : fileerror::kPastEnd;
        }
        const std::int64_t got = sound_->read(first(a, b), stereo() ? b : nullptr, n);
        position_ = start + got;
        if (got == n) return 0;
        position_ = -1;
        // A short read caused by a flagged sample reports kOverflow ahead of any source error.
        if (sound_->badSample()) return fileerror::kOverflow;
        return sound_->error() != 0 ? sound_->error() : fileerror::kPastEnd;
    }

  private:
    std::unique_ptr<ByteSource> bytes_; // what sound_ reads from
    std::unique_ptr<SoundFile> sound_;
    // Starts at 0, so a first read from point 0 does not seek.
    std::int64_t position_ = 0;
};

class SpoolPart : public WholeRecording::Part {
  public:
    SpoolPart(std::unique_ptr<MappedFile> map, std::int64_t points, int column, bool stereo,
              std::string name)
        : Part(column, std::move(name)), map_(std::move(map)), points_(points), stereo_(stereo) {}
    std::int64_t points() const override { return points_; }
    bool stereo() const override { return stereo_; }
    // The spool holds channel 0's points_ doubles, then channel 1's: with points_ 1000, channel 1
    // point 10 lies at byte (1000 + 10) × sizeof(double).
    int read(std::int64_t start, std::int64_t n, double* a, double* b) override {
        for (int ch = 0; ch < (stereo_ ? 2 : 1); ++ch) {
            const std::uint64_t bytes = static_cast<std::uint64_t>(n) * sizeof(double);
            const std::uint8_t* p = map_->piece(
                static_cast<std::uint64_t>(ch * points_ + start) * sizeof(double), bytes);
            if (!p) return map_->error();
            std::memcpy(ch == 0 ? first(a, b) : b, p, bytes);
        }
        return 0;
    }

  private:
    std::unique_ptr<MappedFile> map_;
    std::int64_t points_;
    bool stereo_;
};

// One column of another recording, read through it a piece at a time.
class ColumnPart : public WholeRecording::Part {
  public:
    ColumnPart(std::shared_ptr<WholeRecording> source, int from, int column, std::string name)
        : Part(column, std::move(name)), source_(std::move(source)), from_(from) {}
    std::int64_t points() const override { return source_->points(); }
    bool stereo() const override { return false; }
    // Both columns of the source are read into buffers that only grow, then the wanted one is
    // copied; a from other than 1 takes column 0.
    int read(std::int64_t start, std::int64_t n, double* a, double* b) override {
        const auto count = static_cast<std::size_t>(n);
        if (pieces_[0].size() < count) {
            pieces_[0].resize(count);
            pieces_[1].resize(count);
        }
        if (!source_->read(start, n, pieces_[0].data(), pieces_[1].data())) return source_->error();
        const std::vector<double>& piece = pieces_[from_ == 1 ? 1 : 0];
        std::copy_n(piece.begin(), count, first(a, b));
        return 0;
    }

  private:
    std::shared_ptr<WholeRecording> source_;
    int from_;
    std::array<std::vector<double>, 2> pieces_;
};

} // namespace

WholeRecording::WholeRecording(double rate) : rate_(rate) {}

WholeRecording::~WholeRecording() = default;

void WholeRecording::addWave(std::unique_ptr<MappedFile> map, const WaveInfo& info, int column,
                             const std::string& name) {
    parts_.push_back(std::make_unique<WavePart>(std::move(map), info, column, name));
}

void WholeRecording::addSound(std::unique_ptr<ByteSource> bytes, std::unique_ptr<SoundFile> sound,
                              int column, const std::string& name) {
    parts_.push_back(std::make_unique<SoundPart>(std::move(bytes), std::move(sound), column, name));
}

void WholeRecording::addSpool(std::unique_ptr<MappedFile> map, std::int64_t points,
                              const std::string& name) {
    // Without a column the spool feeds column 0 as stereo, so it fills both columns.
    addSpool(std::move(map), points, 0, true, name);
}

void WholeRecording::addSpool(std::unique_ptr<MappedFile> map, std::int64_t points, int column,
                              bool stereo, const std::string& name) {
    parts_.push_back(std::make_unique<SpoolPart>(std::move(map), points, column, stereo, name));
}

void WholeRecording::addColumn(std::shared_ptr<WholeRecording> source, int from, int column,
                               const std::string& name) {
    parts_.push_back(std::make_unique<ColumnPart>(std::move(source), from, column, name));
}

// Every part holds at least this many points, so each run of read fits in all of them; with no
// parts the length is 0.
std::int64_t WholeRecording::points() const {
    if (parts_.empty()) return 0;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const auto& p : parts_) shortest = std::min(shortest, p->points());
    return shortest;
}

// A column is fed by a part writing channel 0 there, and column 1 also by any stereo part: one
// mono file in column 1 gives 1.
int WholeRecording::channels() const {
    bool fed[2] = {false, false};
    for (const auto& p : parts_) {
        fed[p->column() == 1 ? 1 : 0] = true;
        if (p->stereo()) fed[1] = true;
    }
    return fed[0] && fed[1] ? 2 : 1;
}

bool WholeRecording::read(std::int64_t start, std::int64_t n, double* a, double* b) {
    // a and b must each hold n points, even for an unfed column, which reads as zero.
    if (n <= 0) return true;
    const auto count = static_cast<std::size_t>(n);
    std::fill(a, a + count, 0.0);
    std::fill(b, b + count, 0.0);
    const std::int64_t length = points();
    if (length <= 0) return true;
    // start is reduced into 0 … length − 1, negatives included: start −1 with length 1000 gives
    // 999.
    std::int64_t at = start % length;
    if (at < 0) at += length;
    for (std::int64_t done = 0; done < n;) {
        // A run stops at the recording's end: length 1000, start 990, n 30 reads 10 points at 990,
        // then 20 from point 0.
        const std::int64_t run = std::min(n - done, length - at);
        for (const auto& p : parts_) {
            const int err = p->read(at, run, a + done, b + done);
            // The first failing part ends the read; points already written are zeroed again, so
            // the output is all zero.
            if (err != 0) {
                failedName_ = p->name();
                error_ = err;
                std::fill(a, a + count, 0.0);
                std::fill(b, b + count, 0.0);
                return false;
            }
        }
        done += run;
        at = 0;
    }
    return true;
}

} // namespace tavo
