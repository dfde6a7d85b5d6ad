#pragma once
// One recording file read from start to end in pieces, whatever its length: the batch
// program's view of a WAVE or text data file. Memory stays bounded by the piece size.

#include "cli/spooled_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tavo::cli {

class SampleStream {
  public:
    virtual ~SampleStream() = default;
    // 1 for a one-channel file, 2 for stereo WAVE or a two-channel text file.
    virtual int channels() const = 0;
    // The sampling frequency in Hz as the file gives it.
    virtual double rate() const = 0;
    // False when the file holds no number at all, not even its frequency.
    virtual bool hasRate() const { return true; }
    // Reads up to n points: channel 0 into a, channel 1 (two-channel files only) into b.
    // Returns the points read; fewer than n at the end of the data or on a failure.
    virtual std::size_t read(double* a, double* b, std::size_t n) = 0;
    // The readers' message (file name, a line break, the text) once reading has failed;
    // empty while all is well.
    virtual const std::string& failure() const = 0;
    // How much of the file has been consumed, 0 … 1.
    virtual double progress() const = 0;
    // Points in the whole file when the header tells, otherwise -1.
    virtual std::int64_t totalPoints() const { return -1; }
    // A note on how the file was read, to show once it has been read (the readers' form:
    // name, a line break, the text); empty when there is nothing to say.
    virtual std::string notice() const { return {}; }
    // The peak of the data's full scale in volts where the file has one (a sound file's ±1 V),
    // otherwise 0; the word length of its integer samples in bits, otherwise 0.
    virtual double fullScale() const { return 0; }
    virtual int wordBits() const { return 0; }
};

struct StreamChoice {
    bool pairs = false;      // a text file holds ChA, ChB pairs
    bool skipBad = false;    // bad lines of a text file are dropped, not refused
    bool allowShort = false; // a sound file cut short is read as far as it goes, not refused
    // The most a sound file from a pipe or device may fill in the temporary folder, where it
    // is copied to be read; a longer one is refused.
    std::uint64_t copyLimit = kSpoolLimitBytes;
};

// Opens name ("-" the standard input; a pipe or device too) for streaming. What it holds is
// judged from its first bytes (and a *.wav name) as the window judges it: WAVE, or text read
// as one channel or as pairs. A sound file from a pipe or device is copied to a temporary
// file first, at most choice.copyLimit bytes. On refusal returns null with the readers' message in
// message (the name as given, a line break, the text).
std::unique_ptr<SampleStream> openSampleStream(const std::string& name, const StreamChoice& choice,
                                               std::string& message);

} // namespace tavo::cli
