#pragma once
// Sound files read through libsndfile: WAVE files beyond 8/16-bit PCM (24- and 32-bit PCM,
// 32- and 64-bit float, A-law, ADPCM…) and the other containers it knows (FLAC, AIFF, CAF,
// Ogg…). Only files the WAVE reader of wave_format.h refuses come here.

#include "files/wave_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

struct SoundInfo {
    int chans = 0;                    // channels in the file (callers accept 1 or 2)
    int rate = 0;                     // samples per second
    std::int64_t points = 0;          // points (one sample per channel) the file holds: as
                                      // decoded to its end where the header's count cannot be
                                      // relied on (a length left unknown, or one the data does
                                      // not reach)
    std::int64_t declaredPoints = -1; // the points the header gives; -1 when it gives none
                                      // (a stream whose length was not known when written)
    std::uint64_t dataBytes = 0;      // the sample data's bytes: points × channels × sample bytes
                                      // for uncompressed samples, the file's size otherwise
    std::string format;  // the coding: "24bit", "32bit float", "FLAC 16bit", "Ogg Vorbis"
    bool wave = false;   // a RIFF WAVE file (the coding then names no container)
    std::string badRate; // the refused sampling rate as the header gives it ("0", "NaN")
    bool exactSeek = false; // seek() lands exactly on the point asked for
    // True when the file ends before the points its header gives: it was cut short.
    bool cutShort() const { return declaredPoints > points; }
    // The coding, a line break, "mono" or "stereo" (the layout of the WAVE reader's text).
    std::string formatText() const;
    // The word length of integer samples ("24bit", "FLAC 16bit"); 0 for float and lossy codings.
    int wordBits() const;
};

enum class SoundOpen {
    Ok,          // readable: info() tells what it holds
    Invalid,     // a damaged WAVE file (or a file named *.wav that is no sound file at all)
    Unsupported, // a format nothing here reads
    ReadError,   // the source failed; error() holds the code
    BadRate,     // a sampling rate that is no positive finite number (info().badRate)
};

class SoundFile {
  public:
    // Opens the sound file in src (which must outlive this object) through libsndfile. name is
    // the file's name: a refused file named *.wav counts as a damaged WAVE file.
    SoundFile(ByteSource& src, const std::string& name);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SoundOpen status() const { return status_; }
    const SoundInfo& info() const { return info_; }
    // The code after "Error " once the source failed (0 while it has not).
    int error() const { return src_.error(); }
    // True once a read met a sample that is no finite number (a float file holding NaN or
    // infinity); the read stopped before it.
    bool badSample() const { return badSample_; }

    // Reads up to n points on from the last read as volts, full scale ±1 (integer samples
    // divided by 2^(bits-1), float samples as stored): channel 0 into chA, channel 1 into chB
    // (null skips it). Returns the points read: fewer at the end of the file, on a failure or
    // before a sample that is no finite number.
    std::int64_t read(double* chA, double* chB, std::int64_t n);
    // Moves to point (0 … points) for the next read; false when the file refuses.
    bool seek(std::int64_t point);

    // libsndfile's callbacks reach the source through this.
    struct Cursor {
        ByteSource* src = nullptr;
        std::int64_t pos = 0;
    };

  private:
    SoundOpen classifyRefusal(const std::string& name);
    // True when the point before `points` can be read: the data reaches the header's count.
    bool reaches(std::int64_t points);
    // The points the file holds, decoded to its end on a handle of its own in pieces of
    // bounded size; -1 when the source failed.
    std::int64_t countPoints(int chans);

    ByteSource& src_;
    Cursor cursor_;
    void* file_ = nullptr; // SNDFILE*
    SoundInfo info_;
    SoundOpen status_ = SoundOpen::Invalid;
    bool badSample_ = false;
    std::vector<double> piece_;
};

// The file-list patterns of the sound files libsndfile reads besides WAVE, such as
// "*.aiff;*.aif;*.au;…;*.flac;…" (never "*.wav", nor headerless raw data).
std::string soundFilePatterns();

// True when path ends in ".wav" or in an extension of soundFilePatterns() (any case).
bool soundFileName(const std::string& path);

// The version of libsndfile the program runs with, such as "1.2.0".
std::string soundLibraryVersion();

} // namespace tavo
