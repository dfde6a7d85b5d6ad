#pragma once
// A loaded recording of any length, read frame by frame where it lies instead of held in
// memory: 8- and 16-bit PCM WAVE data decoded straight from the mapped file, other sound files
// through libsndfile with seeking where it seeks exactly, and text data and the other sound
// files through a mapped spool of their samples, decoded once from start to end. One or
// two files feed the two columns (ChA, ChB); a column that no file feeds reads as zero.

#include "files/mapped_file.h"
#include "files/sound_file.h"
#include "files/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavo {

class WholeRecording {
  public:
    // A recording sampled at rate Hz; the files are added next.
    explicit WholeRecording(double rate);
    ~WholeRecording();
    WholeRecording(const WholeRecording&) = delete;
    WholeRecording& operator=(const WholeRecording&) = delete;

    // The data chunk of a mapped 8- or 16-bit PCM WAVE file (info as parseWave found it):
    // channel 0 feeds column, a stereo file's channel 1 feeds column 1. name names it in
    // failures.
    void addWave(std::unique_ptr<MappedFile> map, const WaveInfo& info, int column,
                 const std::string& name);
    // A sound file open through libsndfile on bytes (which it reads from): channel 0 feeds
    // column, a stereo file's channel 1 column 1.
    void addSound(std::unique_ptr<ByteSource> bytes, std::unique_ptr<SoundFile> sound, int column,
                  const std::string& name);
    // A mapped SampleSpool of `points` points: both columns.
    void addSpool(std::unique_ptr<MappedFile> map, std::int64_t points, const std::string& name);
    // A mapped SampleSpool of `points` points decoded from one file: its channel 0 feeds
    // column, its channel 1 (when stereo) column 1.
    void addSpool(std::unique_ptr<MappedFile> map, std::int64_t points, int column, bool stereo,
                  const std::string& name);
    // Column `from` of another recording (two files of different kinds, each read on its
    // own) feeds `column`; name names it in failures.
    void addColumn(std::shared_ptr<WholeRecording> source, int from, int column,
                   const std::string& name);

    // Points of the shortest file: the recording's length.
    std::int64_t points() const;
    double rate() const { return rate_; }
    // 2 when both columns are fed, 1 otherwise.
    int channels() const;

    // Copies n points from point start on as volts, ChA into a and ChB into b; like the loaded
    // file, the recording is circular: past its last point it goes on with point 0 (start
    // may lie anywhere). False when a file could not be read: failedName() and error() tell
    // which and why, and the points not read are zero.
    bool read(std::int64_t start, std::int64_t n, double* a, double* b);
    const std::string& failedName() const { return failedName_; }
    int error() const { return error_; }

    class Part;

  private:
    double rate_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::string failedName_;
    int error_ = 0;
};

} // namespace tavo
