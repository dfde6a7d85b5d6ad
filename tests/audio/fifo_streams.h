#pragma once
// Real-time streams through the server's pipes: a writer that feeds in.fifo with 16-bit
// stereo frames at the rate of a clock (the pipe source delivers as fast as it is fed), and
// a reader that drains out.fifo at that rate and keeps what the sink played.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavo::test {

// One stereo frame in full-scale units (-1 … 1) for sample position n.
using FrameSource = std::function<std::pair<double, double>(std::int64_t n)>;

class FifoWriter {
  public:
    FifoWriter(const std::string& path, int rate = 48000);
    ~FifoWriter();
    // From now on, frames come from source (positions keep counting).
    void play(FrameSource source);
    std::int64_t written() const { return written_; }

  private:
    void run();
    int fd_ = -1;
    int rate_;
    std::mutex mutex_;
    FrameSource source_;
    std::atomic<std::int64_t> written_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class FifoReader {
  public:
    FifoReader(const std::string& path, int rate = 48000);
    ~FifoReader();
    // Everything read so far, interleaved left/right 16-bit samples.
    std::vector<std::int16_t> samples() const;
    std::size_t frames() const;

  private:
    void run();
    int fd_ = -1;
    int rate_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<char> tail_; // bytes of a sample split between reads
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tavo::test
