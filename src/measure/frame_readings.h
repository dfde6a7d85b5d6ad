#pragma once
// The readings of both channels and the pair over the records (frames) read so far, as the
// Measurements panel, tavo-analyze --measure and the Python module give them:
// - levels from every sample of every record: RMS, peak (largest |x|), crest factor, DC;
// - the tone readings from the records' powers (signal_readings), summed over the records that
//   hold a tone, so averaging many records averages powers: level, THD, THD+N, SINAD, SNR,
//   SFDR, ENOB, and each harmonic's level re the fundamental;
// - for the pair, ChB's phase relative to ChA at ChA's fundamental, and ChB's delay after
//   ChA from the peak of their cross-correlation, refined between samples (DelayFinder);
//   a correlation with a second peak nearly as high (a periodic signal) gives no delay.
// With more than one record, each reading's lowest and highest value over the records is kept,
// so a reader sees how stable it is.

#include "measure/delay_finder.h"
#include "measure/measurement_band.h"
#include "measure/signal_readings.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

struct HarmonicReading {
    int order = 0;
    double frequency = 0; // Hz, folded into 0 … fs/2 when aliased
    double ratio = 0;     // its amplitude over the fundamental's
};

struct ChannelReadings {
    std::optional<double> rms, peak, crest, dc;   // volts (crest: a ratio)
    std::optional<double> frequency;              // Hz
    std::optional<double> level;                  // the fundamental's RMS, volts
    std::optional<double> thd, thdn;              // ratios (× 100 for per cent)
    std::optional<double> sinad, snr, sfdr, enob; // dB, dB, dB, bits
    std::optional<double> imd, imdThird;    // ratios: SMPTE's, or CCIF's f2 − f1 and third order
    std::string imdKind;                    // "SMPTE", "CCIF", or "" for no two-tone signal
    std::vector<HarmonicReading> harmonics; // in the band, by order
    std::string failure; // why the tone readings are missing; empty when they are not
};

// The readings a reading holds, in one order (for spreads and flat lists).
inline constexpr std::array<std::optional<double> ChannelReadings::*, 12> kChannelReadingFields{
    &ChannelReadings::rms, &ChannelReadings::peak,      &ChannelReadings::crest,
    &ChannelReadings::dc,  &ChannelReadings::frequency, &ChannelReadings::level,
    &ChannelReadings::thd, &ChannelReadings::thdn,      &ChannelReadings::sinad,
    &ChannelReadings::snr, &ChannelReadings::sfdr,      &ChannelReadings::enob};

// What is known of a channel's scale: the peak of its full scale in volts (0: not known) and
// the word length of its data in bits (0: not known).
struct SignalScale {
    double fullScale = 0;
    int bits = 0;
};

struct PairReadings {
    std::optional<double> phase; // degrees, ChB − ChA, −180 … 180
    std::optional<double> delay; // seconds, positive when ChB lags ChA
};

struct FrameReadings {
    std::array<ChannelReadings, 2> channel;
    std::optional<double> phase; // degrees, ChB − ChA, −180 … 180
    std::optional<double> delay; // seconds, positive when ChB lags ChA
    long long records = 0;       // records read
    // Each reading's lowest and highest value over the records (the same as the reading for
    // one record).
    std::array<ChannelReadings, 2> lowest, highest;
    PairReadings pairLowest, pairHighest;
    MeasurementBand band;
    double fs = 0;
    std::array<SignalScale, 2> scale;
};

// The sums that records of one channel add up to.
struct ChannelSums {
    long long records = 0, toneRecords = 0;
    std::string failure; // the last failure's reason
    double samples = 0, sum = 0, squares = 0, peak = 0;
    double frequency = 0, fundamental = 0, residual = 0, residualFull = 0, noise = 0, spur = 0;
    struct Harmonic {
        double frequency = 0, power = 0;
    };
    std::map<int, Harmonic> harmonics;
    long long imdRecords = 0;
    ImdKind imdKind = ImdKind::None;
    double imdReference = 0, imdProducts = 0, imdThird = 0;

    // A record of n samples, as ToneAnalysis::analyze read it.
    void add(int n, const RecordTone& tone);
    void merge(const ChannelSums& other);
};

// The readings sums s give with the scale known.
ChannelReadings channelReadings(const ChannelSums& s, const SignalScale& scale);

// What the records read so far add up to: plain values, so it can be copied, kept, stored and
// merged with another's.
struct ReadingsState {
    MeasurementBand band;
    std::array<SignalScale, 2> scale{};
    int n = 0;
    double fs = 0;
    long long records = 0;
    std::array<ChannelSums, 2> sums;
    std::complex<double> turns; // Σ of ChB's phasor over ChA's, each of unit size
    long long phaseRecords = 0;
    double delaySum = 0; // samples
    long long delayRecords = 0;
    std::array<ChannelReadings, 2> lowest, highest;
    PairReadings pairLowest, pairHighest;
};

// The readings of a state.
FrameReadings readingsOf(const ReadingsState& s);
// Adds the records of other (read in the same band, n and fs) to s.
void merge(ReadingsState& s, const ReadingsState& other);

// Reads records of both channels and keeps the readings of all read since the last clear().
class ReadingsAverage {
  public:
    void setBand(const MeasurementBand& band);
    const MeasurementBand& band() const { return state_.band; }
    // The scale of channel ch (0 ChA, 1 ChB).
    void setScale(int ch, const SignalScale& scale);
    // Forgets every record read.
    void clear();
    // Reads one record of n samples of each channel (b may be a, for one channel), at fs.
    // A change of n or fs starts afresh.
    void add(const double* a, const double* b, int n, double fs);
    long long records() const { return state_.records; }
    FrameReadings readings() const { return readingsOf(state_); }
    const ReadingsState& state() const { return state_; }

  private:
    ReadingsState state_;
    ToneAnalysis tones_;
    std::unique_ptr<DelayFinder> delays_;
};

} // namespace tavo
