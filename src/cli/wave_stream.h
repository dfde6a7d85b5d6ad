#pragma once
// A sound file streamed point by point: the header is judged as the WAVE reader judges it,
// then the data is decoded piece by piece, by the WAVE reader's decoder for 8- and 16-bit PCM
// WAVE files and through libsndfile for every other file it reads.

#include "cli/sample_stream.h"
#include "files/file_bytes.h"
#include "files/sound_file.h"
#include "files/wave_format.h"

#include <memory>
#include <vector>

namespace tavo::cli {

class WaveStream : public SampleStream {
  public:
    // Opens and parses path; ok() tells whether the header was usable, failure() why not.
    explicit WaveStream(const std::string& path);
    bool ok() const { return failure_.empty(); }

    int channels() const override { return sound_ ? sound_->info().chans : info_.chans; }
    double rate() const override { return sound_ ? sound_->info().rate : info_.rate; }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override { return failure_; }
    double progress() const override;
    std::int64_t totalPoints() const override {
        return sound_ ? sound_->info().points : info_.points;
    }
    double fullScale() const override { return 1; }
    int wordBits() const override;
    // The readers' message for a file that ends before the points its header gives (name, a
    // line break, the text); empty when it does not.
    std::string cutMessage() const;
    std::string notice() const override { return cutMessage(); }

  private:
    void fail(int code);
    void judgeSound();
    std::size_t readSound(double* a, double* b, std::size_t n);

    std::string path_;
    FileBytes bytes_;
    WaveInfo info_;
    std::unique_ptr<SoundFile> sound_; // for files the WAVE decoder refuses; reads bytes_
    std::int64_t done_ = 0;            // points handed out so far
    std::vector<std::uint8_t> raw_;
    std::string failure_;
};

} // namespace tavo::cli
