#pragma once
// A text data file streamed number by number: the first number is the sampling frequency,
// then the samples of one channel, or ChA/ChB pairs. Comments and descriptive text are
// skipped wherever they stand; only one piece of the file is held at a time.

#include "cli/sample_stream.h"
#include "files/input_file.h"
#include "files/text_format.h"

#include <vector>

namespace tavo::cli {

class TextStream : public SampleStream {
  public:
    // Opens path and reads up to its first number, the sampling frequency.
    TextStream(const std::string& path, bool pairs);
    bool ok() const { return failure_.empty(); }

    int channels() const override { return pairs_ ? 2 : 1; }
    double rate() const override { return rate_; }
    bool hasRate() const override { return hasRate_; }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override { return failure_; }
    double progress() const override;

  private:
    // Scans the next piece of the file into pending_; false at the end or on a failure.
    bool scanMore();
    std::size_t available() const { return pending_.size() - head_; }

    std::string path_;
    bool pairs_;
    InputFile file_;
    TextFieldScanner scanner_;
    std::vector<char> chunk_;
    std::vector<double> pending_;
    std::size_t head_ = 0;
    std::uint64_t consumed_ = 0;
    bool atEnd_ = false;
    bool hasRate_ = false;
    double rate_ = 0;
    std::string failure_;
};

} // namespace tavo::cli
