/*
 * Reads each record of both channels into per-channel sums and averages records by adding those
 * sums, so the readings come from summed powers rather than from averaged readings.
 * ReadingsAverage::add analyzes each channel's record with ToneAnalysis and turns the result into
 * a one-record ChannelSums. It merges that into the state and widens the lowest/highest bounds
 * with the record's own readings. It then adds ChB's unit phase turn and any clear correlation
 * delay. channelReadings turns sums into readings, readingsOf does so for the whole state, and
 * merge combines two states as if their records had been read together. A change of n or fs in add
 * clears the state and drops the DelayFinder, whose block length is fixed at creation.
 */
#include "measure/frame_readings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

// A delay whose correlation has another peak this high (of its own) is ambiguous.
constexpr double kAmbiguousPeak = 0.8;

double decibels(double ratio) {
    return 10 * std::log10(ratio);
}

// An absent value leaves the bounds as they are; the first present value sets both of them.
void widen(std::optional<double>& low, std::optional<double>& high,
           const std::optional<double>& v) {
    if (!v) return;
    low = low ? std::min(*low, *v) : *v;
    high = high ? std::max(*high, *v) : *v;
}

} // namespace

// The record becomes its own sums and is merged, so adding and combining share one path. A failed
// record still adds its samples to the level sums, but toneRecords stays 0 and no tone powers are
// added.
void ChannelSums::add(int n, const RecordTone& tone) {
    ChannelSums one;
    one.records = 1;
    one.sum = tone.sum;
    one.squares = tone.squares;
    one.peak = tone.peak;
    one.samples = n;
    if (!tone.failure.empty()) {
        one.failure = tone.failure;
    } else {
        one.toneRecords = 1;
        one.frequency = tone.frequency;
        one.fundamental = tone.fundamental;
        one.residual = tone.residual;
        one.residualFull = tone.residualFull;
        one.noise = tone.noise;
        one.spur = tone.spur;
        for (const RecordTone::Harmonic& h : tone.harmonics)
            one.harmonics[h.order] = {h.frequency, h.power};
        if (tone.imd.kind != ImdKind::None) {
            one.imdRecords = 1;
            one.imdKind = tone.imd.kind;
            one.imdReference = tone.imd.reference;
            one.imdProducts = tone.imd.products;
            one.imdThird = tone.imd.third;
        }
    }
    merge(one);
}

void ChannelSums::merge(const ChannelSums& o) {
    records += o.records;
    toneRecords += o.toneRecords;
    // Only the latest non-empty reason is kept; an empty one never erases it.
    if (!o.failure.empty()) failure = o.failure;
    samples += o.samples;
    sum += o.sum;
    squares += o.squares;
    peak = std::max(peak, o.peak);
    frequency += o.frequency;
    fundamental += o.fundamental;
    residual += o.residual;
    residualFull += o.residualFull;
    noise += o.noise;
    spur += o.spur;
    for (const auto& [order, h] : o.harmonics) {
        harmonics[order].frequency += h.frequency;
        harmonics[order].power += h.power;
    }
    // Intermodulation of the records that read the same kind as the first that read one.
    if (o.imdRecords > 0 && (imdRecords == 0 || o.imdKind == imdKind)) {
        imdKind = o.imdKind;
        imdRecords += o.imdRecords;
        imdReference += o.imdReference;
        imdProducts += o.imdProducts;
        imdThird += o.imdThird;
    }
}

ChannelReadings channelReadings(const ChannelSums& s, const SignalScale& scale) {
    ChannelReadings r;
    // With no samples, or squares that are not finite, every reading stays empty.
    if (!(s.samples > 0) || !std::isfinite(s.squares)) return r;
    r.dc = s.sum / s.samples;
    r.rms = std::sqrt(s.squares / s.samples);
    r.peak = s.peak;
    // A silent channel has rms 0 and so no crest factor.
    if (*r.rms > 0) r.crest = s.peak / *r.rms;
    // Tone readings need a tone in at least half the records; the others' powers are left out.
    if (s.toneRecords == 0 || 2 * s.toneRecords < s.records) {
        r.failure = s.failure.empty() ? notmeasurable::kTooFewTones : s.failure;
        return r;
    }
    const auto count = static_cast<double>(s.toneRecords);
    const double fundamental = s.fundamental / count;
    const double residual = s.residual / count;
    const double residualFull = s.residualFull / count;
    const double noise = s.noise / count;
    const double spur = s.spur / count;
    r.frequency = s.frequency / count;
    // The level is the root of the mean fundamental power over tone records, an RMS taken across
    // records in power.
    r.level = std::sqrt(fundamental);
    double harmonics = 0;
    for (const auto& [order, h] : s.harmonics) {
        harmonics += h.power / count;
        r.harmonics.push_back(
            {order, h.frequency / count, std::sqrt(h.power / count / fundamental)});
    }
    r.thd = std::sqrt(harmonics / fundamental);
    if (residual > 0) {
        // Fundamental 1 and residual 0.01 give THD+N √(0.01/1.01) ≈ 0.0995 and SINAD 10·log10(101)
        // ≈ 20.04 dB.
        r.thdn = std::sqrt(residual / (fundamental + residual));
        r.sinad = decibels((fundamental + residual) / residual);
    }
    if (noise > 0) r.snr = decibels(fundamental / noise);
    if (spur > 0) r.sfdr = decibels(fundamental / spur);
    // A two-tone signal in at least half the records that hold a tone.
    if (s.imdRecords > 0 && 2 * s.imdRecords >= s.toneRecords && s.imdReference > 0) {
        r.imdKind = imdName(s.imdKind);
        r.imd = std::sqrt(s.imdProducts / s.imdReference);
        if (s.imdKind == ImdKind::Ccif) r.imdThird = std::sqrt(s.imdThird / s.imdReference);
    }
    if (residualFull > 0) {
        // IEEE 1241: the ideal converter of N bits over the full scale range FSR leaves
        // FSR / (2^N·√12) RMS; without a known full scale, the sine's own peak stands for it.
        const double range =
            2 * (scale.fullScale > 0 ? scale.fullScale : std::sqrt(2 * fundamental));
        double bits = std::log2(range / (std::sqrt(residualFull) * std::sqrt(12.0)));
        if (scale.bits > 0) bits = std::min(bits, static_cast<double>(scale.bits));
        r.enob = bits;
    }
    return r;
}

FrameReadings readingsOf(const ReadingsState& s) {
    FrameReadings r;
    r.records = s.records;
    r.band = s.band;
    r.fs = s.fs;
    r.scale = s.scale;
    for (std::size_t ch = 0; ch < 2; ++ch) r.channel[ch] = channelReadings(s.sums[ch], s.scale[ch]);
    r.lowest = s.lowest;
    r.highest = s.highest;
    r.pairLowest = s.pairLowest;
    r.pairHighest = s.pairHighest;
    // The angle of summed unit phasors is a circular mean. Turns that cancel to zero, as 0° and
    // 180° would, give no phase.
    if (s.phaseRecords > 0 && 2 * s.phaseRecords >= s.records && std::abs(s.turns) > 0)
        r.phase = std::arg(s.turns) * 180 / std::numbers::pi;
    if (s.delayRecords > 0 && 2 * s.delayRecords >= s.records && s.fs > 0)
        r.delay = s.delaySum / static_cast<double>(s.delayRecords) / s.fs;
    return r;
}

void merge(ReadingsState& s, const ReadingsState& o) {
    // An empty other changes nothing; an empty s takes other whole, band, n and fs included.
    if (o.records == 0) return;
    if (s.records == 0) {
        s = o;
        return;
    }
    s.records += o.records;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        s.sums[ch].merge(o.sums[ch]);
        for (auto field : kChannelReadingFields) {
            // Both of other's bounds widen s's, since each may lie outside s's range.
            widen(s.lowest[ch].*field, s.highest[ch].*field, o.lowest[ch].*field);
            widen(s.lowest[ch].*field, s.highest[ch].*field, o.highest[ch].*field);
        }
    }
    s.turns += o.turns;
    s.phaseRecords += o.phaseRecords;
    s.delaySum += o.delaySum;
    s.delayRecords += o.delayRecords;
    for (const PairReadings* p : {&o.pairLowest, &o.pairHighest}) {
        widen(s.pairLowest.phase, s.pairHighest.phase, p->phase);
        widen(s.pairLowest.delay, s.pairHighest.delay, p->delay);
    }
}

void ReadingsAverage::setBand(const MeasurementBand& band) {
    // Sums read in another band do not combine with these, so a new band starts afresh.
    if (band == state_.band) return;
    state_.band = band;
    clear();
}

void ReadingsAverage::setScale(int ch, const SignalScale& scale) {
    state_.scale[static_cast<std::size_t>(ch)] = scale;
}

void ReadingsAverage::clear() {
    // clear keeps band, scales, n and fs, so the next add with the same n and fs does not clear
    // again.
    ReadingsState fresh;
    fresh.band = state_.band;
    fresh.scale = state_.scale;
    fresh.n = state_.n;
    fresh.fs = state_.fs;
    state_ = fresh;
}

void ReadingsAverage::add(const double* a, const double* b, int n, double fs) {
    ReadingsState& s = state_;
    // fs is compared exactly, so any change in it at all starts afresh.
    if (n != s.n || fs != s.fs) {
        clear();
        s.n = n;
        s.fs = fs;
        delays_.reset();
    }
    ++s.records;
    const std::array<const double*, 2> x{a, b};
    std::array<RecordTone, 2> tones;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        tones[ch] = tones_.analyze(x[ch], n, fs, s.band);
        ChannelSums own;
        own.add(n, tones[ch]);
        s.sums[ch].merge(own);
        // The bounds use this record's own readings, while the state's readings come from the
        // summed powers.
        const ChannelReadings one = channelReadings(own, s.scale[ch]);
        for (auto field : kChannelReadingFields)
            widen(s.lowest[ch].*field, s.highest[ch].*field, one.*field);
    }

    PairReadings one;
    // The phase needs ChA's tone; ChB's phasor is taken at ChA's frequency, even when ChB's own
    // analysis failed.
    if (tones[0].failure.empty()) {
        // ChB at ChA's frequency: its phasor over ChA's turns by ChB's phase lead.
        const double omega = 2 * std::numbers::pi * tones[0].frequency / fs;
        const std::complex<double> pb = tones_.phasorAt(b, n, omega);
        const std::complex<double> turn = pb * std::conj(tones[0].phasor);
        if (std::abs(turn) > 0 && std::isfinite(std::abs(turn))) {
            // Each record's turn is scaled to unit size, so every record weighs the same whatever
            // its level.
            s.turns += turn / std::abs(turn);
            ++s.phaseRecords;
            one.phase = std::arg(turn) * 180 / std::numbers::pi;
        }
    }
    // When b is a there is one channel and no pair, so no delay is sought.
    if (a != b) {
        // The finder is built on first use with this n; it was reset when n or fs changed.
        if (!delays_) delays_ = std::make_unique<DelayFinder>(static_cast<std::size_t>(n), fs);
        const std::optional<DelayFound> found = delays_->find(a, b);
        // A runner-up peak of 0.8 or more of the main one makes the delay ambiguous, and the
        // record adds none.
        if (found && found->runnerUp < kAmbiguousPeak) {
            s.delaySum += found->samples;
            ++s.delayRecords;
            one.delay = found->samples / fs;
        }
    }
    widen(s.pairLowest.phase, s.pairHighest.phase, one.phase);
    widen(s.pairLowest.delay, s.pairHighest.delay, one.delay);
}

} // namespace tavo
