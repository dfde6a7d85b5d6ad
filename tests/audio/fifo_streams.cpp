/*
 * Feeds and drains named pipes at a steady sample rate on background threads. FifoWriter's thread
 * takes 5 ms of frames from the current source, under the mutex that play() also takes. It writes
 * them as interleaved 16-bit samples, then sleeps to a running deadline. FifoReader's thread reads
 * about 5 ms of bytes each tick and appends whole samples under the mutex that samples() and
 * frames() take.
 */
#include "fifo_streams.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace tavo::test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChunkMs = 5;

// Scales to 16-bit and clamps. For example, 0.5 gives 16384, while 1.0 would give 32768 and is
// held at 32767.
std::int16_t sample16(double x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x * 32768.0, -32768.0, 32767.0)));
}

} // namespace

FifoWriter::FifoWriter(const std::string& path, int rate) : rate_(rate) {
    // The server holds the pipe open for reading, so this does not block.
    fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    source_ = [](std::int64_t) { return std::pair{0.0, 0.0}; };
    if (fd_ >= 0) {
        // Once the pipe is open, writes block again and wait for room in the pipe instead of
        // returning short.
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        thread_ = std::thread([this] { run(); });
    }
}

FifoWriter::~FifoWriter() {
    // The thread is stopped and joined first, so it never writes to a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
}

void FifoWriter::play(FrameSource source) {
    const std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

void FifoWriter::run() {
    // At 48000 Hz a chunk is 240 frames, so a block holds 480 samples, or 960 bytes.
    const std::int64_t chunk = rate_ * kChunkMs / 1000;
    std::vector<std::int16_t> block(static_cast<std::size_t>(2 * chunk));
    auto due = Clock::now();
    while (!stop_) {
        {
            const std::lock_guard lock(mutex_);
            for (std::int64_t i = 0; i < chunk; ++i) {
                const auto [l, r] = source_(written_ + i);
                block[static_cast<std::size_t>(2 * i)] = sample16(l);
                block[static_cast<std::size_t>(2 * i + 1)] = sample16(r);
            }
        }
        const auto bytes = static_cast<ssize_t>(block.size() * sizeof(std::int16_t));
        // A failed or short write ends the thread, and written() stops counting from then on.
        if (write(fd_, block.data(), static_cast<std::size_t>(bytes)) != bytes) break;
        written_ += chunk;
        due += std::chrono::milliseconds(kChunkMs);
        // Deadlines add up from the start, so after a late tick the next sleep is shorter and the
        // rate does not drift.
        std::this_thread::sleep_until(due);
    }
}

FifoReader::FifoReader(const std::string& path, int rate) : rate_(rate) {
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ >= 0) thread_ = std::thread([this] { run(); });
}

FifoReader::~FifoReader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
}

void FifoReader::run() {
    // Drained at the sample rate: the sink plays as fast as its pipe empties.
    const std::int64_t chunk = rate_ * kChunkMs / 1000;
    std::vector<std::int16_t> block(static_cast<std::size_t>(2 * chunk));
    auto due = Clock::now();
    std::size_t pending = 0; // bytes of the chunk still to read
    while (!stop_) {
        // After a stall, catch up by at most a second.
        pending = std::min(pending + block.size() * sizeof(std::int16_t),
                           static_cast<std::size_t>(rate_) * 4);
        // At 48000 Hz the cap of 192000 bytes is 48000 four-byte frames. A read that finds the
        // pipe empty leaves the rest pending for the next tick.
        while (pending > 0 && !stop_) {
            std::vector<char> bytes(pending);
            const ssize_t n = read(fd_, bytes.data(), pending);
            if (n <= 0) break;
            // Keep whole samples only; a split sample is finished by the next read.
            const std::lock_guard lock(mutex_);
            tail_.insert(tail_.end(), bytes.begin(), bytes.begin() + n);
            const std::size_t whole = tail_.size() / 2;
            for (std::size_t i = 0; i < whole; ++i) {
                std::int16_t s;
                std::copy_n(tail_.data() + 2 * i, 2, reinterpret_cast<char*>(&s));
                samples_.push_back(s);
            }
            tail_.erase(tail_.begin(), tail_.begin() + static_cast<std::ptrdiff_t>(2 * whole));
            pending -= static_cast<std::size_t>(n);
        }
        due += std::chrono::milliseconds(kChunkMs);
        std::this_thread::sleep_until(due);
    }
}

std::vector<std::int16_t> FifoReader::samples() const {
    const std::lock_guard lock(mutex_);
    // An odd count is cut down to even, so the copy holds only whole left/right pairs.
    return {samples_.begin(),
            samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() & ~std::size_t{1})};
}

std::size_t FifoReader::frames() const {
    const std::lock_guard lock(mutex_);
    return samples_.size() / 2;
}

} // namespace tavo::test
