// A sound file from a pipe or device is copied to the temporary folder before it is read. The
// copy stops at its limit: an input that never ends is refused once the limit is reached, with
// a message that names it, instead of filling the disk; an input up to the limit reads as the
// file itself.
#include "cli/program_messages.h"
#include "cli/sample_stream.h"
#include "cli/spooled_file.h"
#include "cli_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace tavo::test {
namespace {

using cli::clitext::kPipeTooLong;

constexpr std::uint64_t kLimit = 1u << 20;

// A pipe fed from a thread: the given bytes, then (endless) zeros until the reading end is
// closed. The name opens its reading end as a program opens a named input.
class PipeFeeder {
  public:
    PipeFeeder(std::string bytes, bool endless) {
        EXPECT_EQ(::pipe(fds_), 0);
        writer_ = std::thread([this, bytes = std::move(bytes), endless] {
            bool open = put(bytes.data(), bytes.size());
            const std::string zeros(1 << 16, '\0');
            while (open && endless && !stop_) open = put(zeros.data(), zeros.size());
            ::close(fds_[1]);
        });
    }
    ~PipeFeeder() {
        stop_ = true;
        ::close(fds_[0]); // a writer waiting on a full pipe fails now
        writer_.join();
    }
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    std::string name() const { return "/proc/self/fd/" + std::to_string(fds_[0]); }
    std::uint64_t written() const { return written_; }

  private:
    bool put(const char* p, std::size_t n) {
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = ::write(fds_[1], p + done, n - done);
            if (w <= 0) return false;
            done += static_cast<std::size_t>(w);
            written_ += static_cast<std::uint64_t>(w);
        }
        return true;
    }

    int fds_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> written_{0};
    std::thread writer_;
};

class PipeCopyLimit : public ::testing::Test {
  protected:
    // The feeder's writes after the reading end is gone fail instead of ending the tests.
    void SetUp() override { oldPipeSignal_ = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { std::signal(SIGPIPE, oldPipeSignal_); }
    TempDir dir;

  private:
    void (*oldPipeSignal_)(int) = SIG_DFL;
};

// A WAVE file of 16-bit stereo samples that fills exactly `bytes` bytes.
std::string waveOfSize(std::uint64_t bytes) {
    WaveSpec w;
    w.chans = 2;
    w.rate = 8000;
    const std::size_t head = makeWave(w).size();
    w.data.assign(static_cast<std::size_t>(bytes - head), 0);
    for (std::size_t i = 0; i < w.data.size(); ++i)
        w.data[i] = static_cast<std::uint8_t>((i * 37) % 251);
    const std::vector<std::uint8_t> b = makeWave(w);
    return std::string(b.begin(), b.end());
}

// The head of a WAVE recording without end, as a recorder writes it: the largest sizes.
std::string endlessWaveHead() {
    std::string head = waveOfSize(44).substr(0, 44);
    for (const std::size_t at : {std::size_t{4}, std::size_t{40}})
        for (int i = 0; i < 4; ++i) head[at + static_cast<std::size_t>(i)] = '\xFF';
    return head;
}

TEST_F(PipeCopyLimit, InputsWithoutEndStopAtTheLimit) {
    const std::string zeroDevice = dir.file("endless.wav");
    std::filesystem::create_symlink("/dev/zero", zeroDevice);
    struct Case {
        const char* what;
        std::string bytes; // what the pipe holds (empty: the zero device instead)
        bool endless;
        bool opens;
    };
    const Case cases[] = {
        {"the zero device named as a WAVE file", "", true, false},
        {"a recorder's WAVE stream without end", endlessWaveHead(), true, false},
        {"a WAVE file of just the limit", waveOfSize(kLimit), false, true},
        {"a WAVE file one point past the limit", waveOfSize(kLimit + 4), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PipeFeeder> pipe;
        if (!c.bytes.empty()) pipe = std::make_unique<PipeFeeder>(c.bytes, c.endless);
        const std::string name = pipe ? pipe->name() : zeroDevice;
        cli::StreamChoice choice;
        choice.copyLimit = kLimit;
        std::string message;
        const auto stream = cli::openSampleStream(name, choice, message);
        if (c.opens) {
            ASSERT_NE(stream, nullptr) << message;
            EXPECT_EQ(stream->totalPoints(), static_cast<std::int64_t>((c.bytes.size() - 44) / 4));
            continue;
        }
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(message, name + "\n" + cli::fillIn(kPipeTooLong, {std::to_string(kLimit)}));
        EXPECT_EQ(cli::readerLine(message, cli::Language::English),
                  name + ": A sound file from a pipe or device is copied to the temporary "
                         "folder, at most 1048576 bytes; this one is longer: save it as a file "
                         "and name the file");
        // The reading stopped just past the limit: no more than the pipe holds besides.
        if (pipe) {
            EXPECT_LT(pipe->written(), kLimit + (1u << 20));
        }
    }
}

TEST_F(PipeCopyLimit, TheCopyHoldsNoMoreThanTheLimit) {
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1}, kLimit}) {
        SCOPED_TRACE(limit);
        cli::InputBytes zeros("/dev/zero");
        ASSERT_EQ(zeros.error(), 0);
        const cli::SpooledFile copy(zeros, limit);
        EXPECT_TRUE(copy.tooLong());
        EXPECT_EQ(copy.error(), 0);
        EXPECT_LE(copy.bytes(), limit);
        EXPECT_EQ(copy.path(), "");
    }
}

} // namespace
} // namespace tavo::test
