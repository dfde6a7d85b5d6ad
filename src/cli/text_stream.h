#pragma once
// A text data file streamed number by number: the first number is the sampling frequency,
// then the samples of one channel, or ChA/ChB pairs. Descriptive text and comments may stand
// before the samples; from the first sample on every line is checked (TextDataScanner). Only
// one piece of the file is held at a time, and the file is read once, so it may be a pipe.

#include "cli/input_bytes.h"
#include "cli/sample_stream.h"
#include "cli/text_data_scanner.h"

#include <memory>
#include <vector>

namespace tavo::cli {

class TextStream : public SampleStream {
  public:
    // Reads bytes (opened from name) up to its first number, the sampling frequency. pairs:
    // the samples alternate ChA, ChB; skipBad: bad lines are dropped, not refused.
    TextStream(std::unique_ptr<InputBytes> bytes, const std::string& name, bool pairs,
               bool skipBad);
    bool ok() const { return failure_.empty(); }

    int channels() const override { return pairs_ ? 2 : 1; }
    double rate() const override { return scanner_.rate(); }
    bool hasRate() const override { return scanner_.hasRate(); }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override { return failure_; }
    double progress() const override;
    // How many bad lines were dropped and which came first (with skipBad).
    std::string notice() const override;

  private:
    // Scans the next piece of the file into pending_; false at the end or on a failure.
    bool scanMore();
    std::size_t available() const { return pending_.size() - head_; }
    void failAt(const TextDataScanner::BadLine& bad);

    std::string name_;
    bool pairs_;
    std::unique_ptr<InputBytes> bytes_;
    TextDataScanner scanner_;
    std::vector<char> chunk_;
    std::vector<double> pending_;
    std::size_t head_ = 0;
    bool first_ = true;
    bool atEnd_ = false;
    std::string failure_;
};

} // namespace tavo::cli
