// The `tavo._tavo` extension module: the batch program's reading and analysis over NumPy
// arrays. The Python package around it (tavo/__init__.py) gives the functions their keyword
// arguments and wraps the results.

#include "analysis/group_delay.h"
#include "analysis/power_spectra.h"
#include "cli/program_messages.h"
#include "files/file_error.h"
#include "files/file_messages.h"
#include "files/save_target.h"
#include "files/unfinished_saves.h"
#include "measure/octave_smoothing.h"
#include "measure/readings_text.h"
#include "python/array_stream.h"
#include "python/recording_analysis.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <bit>
#include <cmath>
#include <complex>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace py = pybind11;
using namespace tavo;
using namespace tavo::python;

namespace {

// A NumPy array that owns the vector's storage, without copying it.
py::array_t<double> owned(std::vector<double>&& v, std::vector<py::ssize_t> shape = {}) {
    // The vector moves to the heap so its buffer stays at one address. The capsule deletes it when
    // NumPy frees the array, which makes the array the storage's only owner.
    auto* heap = new std::vector<double>(std::move(v));
    py::capsule free(heap, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    // The default shape is one dimension of the vector's length. readFile passes {channels, n} for
    // a row-per-channel array.
    if (shape.empty()) shape = {static_cast<py::ssize_t>(heap->size())};
    return py::array_t<double>(shape, heap->data(), free);
}

// A read-only view of a vector the Analysis object keeps (the object stays alive with it).
py::array_t<double> view(const std::vector<double>& v, const py::object& owner) {
    // owner becomes the array's base, so the Analysis Python object, and with it v's buffer, lives
    // as long as the view.
    py::array_t<double> a({static_cast<py::ssize_t>(v.size())}, v.data(), owner);
    // Clearing NumPy's writeable flag stops Python from changing the Analysis's arrays through the
    // view.
    py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return a;
}

// Read-only views of a quantity's two channels (ChA, ChB) the Analysis object keeps.
py::tuple channels(const py::object& self, std::vector<double> (Analysis::*quantity)[2]) {
    const auto& r = self.cast<const Analysis&>();
    // quantity is a pointer to a two-vector member, such as &Analysis::wave. Both views share self
    // as owner.
    return py::make_tuple(view((r.*quantity)[0], self), view((r.*quantity)[1], self));
}

// The channel a caller's array holds: one dimension of float32 or float64, any stride.
ArrayChannel channelOf(const py::array& x, const char* name) {
    const py::dtype t = x.dtype();
    // Kind 'f' with item size 4 or 8 admits only float32 and float64. float16 and wider floats are
    // refused.
    if (t.kind() != 'f' || (t.itemsize() != 4 && t.itemsize() != 8))
        throw py::type_error(std::string(name) + " must hold float32 or float64 samples, not " +
                             py::str(static_cast<py::object>(t)).cast<std::string>());
    if (x.ndim() != 1)
        throw py::value_error(std::string(name) + " must be one channel (1 dimension), not " +
                              std::to_string(x.ndim()) + " dimensions");
    // NumPy strides are in bytes, while ArrayChannel counts values. For example, a float64 stride
    // of 24 becomes 3, and a stride of 12 is refused.
    if (x.strides(0) % t.itemsize() != 0)
        throw py::value_error(std::string(name) + "'s samples are not aligned to their size");
    const char order = t.byteorder();
    const char native = std::endian::native == std::endian::little ? '<' : '>';
    // '=' (native) and '|' (not applicable) are accepted. Any explicit order other than the
    // machine's is refused, because the values are read in place.
    if (order != '=' && order != '|' && order != native)
        throw py::value_error(std::string(name) + " is not in the machine's byte order");
    ArrayChannel c;
    c.data = x.data();
    c.single = t.itemsize() == 4;
    c.count = static_cast<std::size_t>(x.shape(0));
    // Negative strides stay negative, and ArrayStream then reads backwards from data.
    c.stride = x.strides(0) / t.itemsize();
    c.name = name;
    return c;
}

// A path argument as the readers and writers take it: the system ends a name at its first
// NUL byte, so a name holding one is refused (as Python's open() refuses it) rather than cut.
const std::string& pathArgument(const std::string& path, const char* name) {
    if (path.find('\0') != std::string::npos)
        throw py::value_error(std::string(name) + ": embedded null byte");
    return path;
}

Analysis analyzeArrays(const py::array& a, const std::optional<py::array>& b, double fs,
                       const cli::Options& o, bool readings) {
    ArrayChannel ca = channelOf(a, "a"), cb;
    if (b) {
        cb = channelOf(*b, "b");
        // ArrayStream reads b with a's count, so arrays of unequal length are refused here.
        if (cb.count != ca.count)
            throw py::value_error("a and b must hold the same number of samples (" +
                                  std::to_string(ca.count) + " and " + std::to_string(cb.count) +
                                  ")");
    }
    if (ca.count == 0) throw py::value_error("a holds no samples");
    if (!(fs > 0) || !std::isfinite(fs))
        throw py::value_error("fs must be a positive sampling frequency in Hz");
    // Both channels go into one stream, so analyzeRecording gets no second stream.
    ArrayStream stream(ca, cb, fs);
    // The GIL is released only after every Python object has been read. The caller's a and b keep
    // the buffers alive for the call.
    py::gil_scoped_release free;
    // Empty names make a too-short array a Value error rather than a reader's Read error.
    return analyzeRecording(stream, nullptr, o, {}, {}, readings);
}

Analysis analyzeFiles(const std::string& path, const std::optional<std::string>& path2, bool pairs,
                      bool skipBad, bool allowShort, const cli::Options& o, bool readings) {
    // Released for the whole function. The guard's destructor takes the GIL back while an
    // AnalysisError unwinds.
    py::gil_scoped_release free;
    std::unique_ptr<cli::SampleStream> first =
        openRecording(path, pairs && !path2, skipBad, allowShort);
    std::unique_ptr<cli::SampleStream> second;
    if (path2) {
        second = openRecording(*path2, false, skipBad, allowShort);
        // Each of two inputs must be one channel. The message names whichever file holds two.
        for (const auto* s : {&first, &second})
            if ((*s)->channels() == 2)
                throw AnalysisError(AnalysisError::Kind::Value,
                                    (s == &first ? path : *path2) +
                                        ": a stereo recording feeds both channels; give it alone");
    }
    // The names are passed so that a too-short file is reported under its own name.
    return analyzeRecording(*first, second.get(), o, path, path2 ? *path2 : std::string(),
                            readings);
}

// The reader's message as the Read error Python sees.
AnalysisError readError(const std::string& message) {
    int code = 0;
    const std::string text = readerMessage(message, code);
    return AnalysisError(AnalysisError::Kind::Read, text, code);
}

py::tuple readFile(const std::string& path, bool pairs, bool skipBad, bool allowShort) {
    std::vector<double> a, b;
    double rate = 0;
    int channels = 1;
    {
        // The GIL is released only in this block. The NumPy array is made after it closes, with
        // the GIL held again.
        py::gil_scoped_release free;
        std::unique_ptr<cli::SampleStream> s = openRecording(path, pairs, skipBad, allowShort);
        // A file of no number at all (empty text, /dev/null) is no recording.
        if (!s->hasRate()) throw readError(path + "\n" + filetext::kNoNumbers);
        channels = s->channels();
        rate = s->rate();
        try {
            // Room for the whole recording at once where the header tells its length (the
            // readers give the points the file holds, not a count a damaged header claims).
            if (const std::int64_t total = s->totalPoints(); total > 0) {
                // a gets room for both channels, because b is appended to it at the end, plus one
                // piece of slack for the last read's resize.
                a.reserve(static_cast<std::size_t>(total) * (channels == 2 ? 2 : 1) + (1 << 16));
                if (channels == 2) b.reserve(static_cast<std::size_t>(total) + (1 << 16));
            }
            const std::size_t piece = 1 << 16;
            // Each pass grows the buffers by a full piece, reads into the new tail and trims to
            // what arrived. A short read ends the loop. For example, 100000 points arrive as
            // 65536, then 34464.
            for (std::size_t got = piece; got == piece;) {
                const std::size_t at = a.size();
                a.resize(at + piece);
                if (channels == 2) b.resize(at + piece);
                got = s->read(a.data() + at, channels == 2 ? b.data() + at : nullptr, piece);
                a.resize(at + got);
                if (channels == 2) b.resize(at + got);
            }
        } catch (const std::bad_alloc&) {
            throw readError(path + "\nError " + std::to_string(fileerror::kOutOfMemory));
        } catch (const std::length_error&) {
            throw readError(path + "\nError " + std::to_string(fileerror::kOutOfMemory));
        }
        // A failure in mid-file raises after the loop, and the points already read are dropped.
        if (!s->failure().empty()) throw readError(s->failure());
    }
    // n is taken before b is appended, so it counts one channel's points.
    const auto n = static_cast<py::ssize_t>(a.size());
    // With b after a, the C-ordered {2, n} array has ChA in row 0 and ChB in row 1.
    if (channels == 2) a.insert(a.end(), b.begin(), b.end());
    return py::make_tuple(owned(std::move(a), {channels, n}), rate);
}

py::object optionalValue(const std::optional<double>& v) {
    // A missing reading becomes None.
    return v ? py::cast(*v) : py::none();
}

// The readings under the keys (with their units) of tavo-analyze --measure's JSON, unrounded.
py::dict readingsOf(const FrameReadings& r) {
    auto object = [](const std::vector<ReadingText>& texts) {
        py::dict d;
        // The keys come from the same reading texts the JSON output uses. The values stay
        // unrounded.
        for (const ReadingText& t : texts) d[t.key.c_str()] = optionalValue(t.value);
        return d;
    };
    auto channel = [&](const ChannelReadings& c, bool full) {
        py::dict d = object(channelTexts(c));
        // The min and max entries leave out harmonics, the IMD kind and the failure text.
        if (!full) return d;
        py::list harmonics;
        for (const HarmonicReading& h : c.harmonics) {
            py::dict one;
            one["order"] = h.order;
            one["frequency_hz"] = h.frequency;
            // A ratio of 0 or less has no level, so it gets None. For example, a ratio of 0.01
            // gives -40 dB and 1 percent.
            one["level_db"] = h.ratio > 0 ? py::cast(20 * std::log10(h.ratio)) : py::none();
            one["percent"] = h.ratio * 100;
            harmonics.append(one);
        }
        d["harmonics"] = harmonics;
        d["imd_kind"] = c.imdKind.empty() ? py::object(py::none()) : py::cast(c.imdKind);
        d["not_measurable"] = c.failure.empty() ? py::object(py::none()) : py::cast(c.failure);
        return d;
    };
    auto pair = [&](const std::optional<double>& phase, const std::optional<double>& delay) {
        // pairTexts takes a whole FrameReadings, so a scratch one carries just the phase and delay
        // asked for.
        FrameReadings p;
        p.phase = phase;
        p.delay = delay;
        return object(pairTexts(p, r.fs));
    };
    py::dict out;
    out["ChA"] = channel(r.channel[0], true);
    out["ChB"] = channel(r.channel[1], true);
    out["pair"] = pair(r.phase, r.delay);
    // The top edge goes through bandTop with fs, since the band's high may be infinity, standing
    // for fs/2.
    out["band_hz"] = py::make_tuple(r.band.low, bandTop(r.band, r.fs));
    out["weighting"] = r.band.weighting == NoiseWeighting::None
                           ? py::object(py::none())
                           : py::cast(weightingName(r.band.weighting));
    out["records"] = r.records;
    py::dict lowest, highest;
    lowest["ChA"] = channel(r.lowest[0], false);
    lowest["ChB"] = channel(r.lowest[1], false);
    lowest["pair"] = pair(r.pairLowest.phase, r.pairLowest.delay);
    highest["ChA"] = channel(r.highest[0], false);
    highest["ChB"] = channel(r.highest[1], false);
    highest["pair"] = pair(r.pairHighest.phase, r.pairHighest.delay);
    out["min"] = lowest;
    out["max"] = highest;
    return out;
}

// The readings' state as plain values, and back.
py::tuple readingStateOf(const ReadingsState& s) {
    auto optionals = [](const ChannelReadings& c) {
        py::list l;
        // kChannelReadingFields lists member pointers in a fixed order, and readingStateFrom reads
        // them back in that same order.
        for (auto field : kChannelReadingFields) l.append(optionalValue(c.*field));
        return l;
    };
    py::list sums;
    for (const ChannelSums& c : s.sums) {
        py::list harmonics;
        for (const auto& [order, h] : c.harmonics)
            harmonics.append(py::make_tuple(order, h.frequency, h.power));
        // The positions must match readingStateFrom: 0–2 are the counts and failure, 3–12 the ten
        // sums, 13 the harmonics and 14 the IMD tuple.
        sums.append(py::make_tuple(c.records, c.toneRecords, c.failure, c.samples, c.sum, c.squares,
                                   c.peak, c.frequency, c.fundamental, c.residual, c.residualFull,
                                   c.noise, c.spur, harmonics,
                                   py::make_tuple(c.imdRecords, static_cast<int>(c.imdKind),
                                                  c.imdReference, c.imdProducts, c.imdThird)));
    }
    // The tuple has thirteen entries, and readingStateFrom refuses any other count.
    return py::make_tuple(
        py::make_tuple(s.band.low, s.band.high, static_cast<int>(s.band.weighting)),
        py::make_tuple(s.scale[0].fullScale, s.scale[0].bits, s.scale[1].fullScale,
                       s.scale[1].bits),
        s.n, s.fs, s.records, sums, s.turns.real(), s.turns.imag(), s.phaseRecords, s.delaySum,
        s.delayRecords,
        py::make_tuple(optionals(s.lowest[0]), optionals(s.lowest[1]), optionals(s.highest[0]),
                       optionals(s.highest[1])),
        py::make_tuple(optionalValue(s.pairLowest.phase), optionalValue(s.pairLowest.delay),
                       optionalValue(s.pairHighest.phase), optionalValue(s.pairHighest.delay)));
}

ReadingsState readingStateFrom(const py::tuple& t) {
    // A wrong shape raises "not a tavo analysis", and a wrongly typed entry raises pybind11's cast
    // error. Either way no partial state is returned.
    if (t.size() != 13) throw py::value_error("not a tavo analysis");
    ReadingsState s;
    const auto band = t[0].cast<py::tuple>();
    s.band.low = band[0].cast<double>();
    s.band.high = band[1].cast<double>();
    s.band.weighting = static_cast<NoiseWeighting>(band[2].cast<int>());
    const auto scale = t[1].cast<py::tuple>();
    s.scale[0] = {scale[0].cast<double>(), scale[1].cast<int>()};
    s.scale[1] = {scale[2].cast<double>(), scale[3].cast<int>()};
    s.n = t[2].cast<int>();
    s.fs = t[3].cast<double>();
    s.records = t[4].cast<long long>();
    const auto sums = t[5].cast<py::list>();
    if (sums.size() != 2) throw py::value_error("not a tavo analysis");
    for (std::size_t ch = 0; ch < 2; ++ch) {
        const auto v = sums[ch].cast<py::tuple>();
        ChannelSums& c = s.sums[ch];
        c.records = v[0].cast<long long>();
        c.toneRecords = v[1].cast<long long>();
        c.failure = v[2].cast<std::string>();
        double* values[] = {&c.samples,     &c.sum,      &c.squares,      &c.peak,  &c.frequency,
                            &c.fundamental, &c.residual, &c.residualFull, &c.noise, &c.spur};
        // values lists the ten double sums in the order they hold in the tuple, starting at
        // position 3.
        for (std::size_t i = 0; i < std::size(values); ++i) *values[i] = v[3 + i].cast<double>();
        for (const auto& h : v[13].cast<py::list>()) {
            const auto one = h.cast<py::tuple>();
            // Harmonics are keyed by order, so a repeated order keeps its last entry.
            c.harmonics[one[0].cast<int>()] = {one[1].cast<double>(), one[2].cast<double>()};
        }
        const auto imd = v[14].cast<py::tuple>();
        c.imdRecords = imd[0].cast<long long>();
        c.imdKind = static_cast<ImdKind>(imd[1].cast<int>());
        c.imdReference = imd[2].cast<double>();
        c.imdProducts = imd[3].cast<double>();
        c.imdThird = imd[4].cast<double>();
    }
    s.turns = {t[6].cast<double>(), t[7].cast<double>()};
    s.phaseRecords = t[8].cast<long long>();
    s.delaySum = t[9].cast<double>();
    s.delayRecords = t[10].cast<long long>();
    const auto spreads = t[11].cast<py::tuple>();
    ChannelReadings* spread[] = {&s.lowest[0], &s.lowest[1], &s.highest[0], &s.highest[1]};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto l = spreads[i].cast<std::vector<std::optional<double>>>();
        // Each spread must give exactly one value per reading field.
        if (l.size() != kChannelReadingFields.size()) throw py::value_error("not a tavo analysis");
        for (std::size_t j = 0; j < l.size(); ++j) spread[i]->*kChannelReadingFields[j] = l[j];
    }
    const auto pairs = t[12].cast<std::vector<std::optional<double>>>();
    if (pairs.size() != 4) throw py::value_error("not a tavo analysis");
    s.pairLowest = {pairs[0], pairs[1]};
    s.pairHighest = {pairs[2], pairs[3]};
    return s;
}

py::array_t<double> copied(const std::vector<double>& v) {
    // Without a base, pybind11 copies the data, so the state does not borrow the Analysis's
    // storage.
    return py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data());
}

// An analysis as plain values, so it travels between processes (Dask's workers) by pickle.
py::tuple stateOf(const Analysis& r) {
    const cli::Options& o = r.options;
    py::list arrays;
    // The thirteen arrays follow a fixed order: per channel wave, specre, specim and pwrsp, then
    // crsre, crsim and the three correlations. analysisFrom reads them back in that order.
    for (int ch = 0; ch < 2; ++ch)
        for (const auto* v : {&r.wave[ch], &r.specre[ch], &r.specim[ch], &r.pwrsp[ch]})
            arrays.append(copied(*v));
    for (const auto* v : {&r.crsre, &r.crsim, &r.corr[0], &r.corr[1], &r.corr[2]})
        arrays.append(copied(*v));
    const py::tuple options =
        py::make_tuple(o.n, static_cast<int>(o.method), o.window, o.forceLeft, o.forceRight,
                       static_cast<int>(o.average), o.hop, o.start, o.frames, o.delayMs,
                       static_cast<int>(o.shape), o.beta, o.amplitudeCorrection, o.expTau);
    // The leading 2 marks this tuple layout, and analysisFrom refuses any other.
    return py::make_tuple(2, r.n, r.k, r.frames, r.fs, r.df, options, arrays,
                          py::make_tuple(r.normalizer[0], r.normalizer[1], r.normalizer[2]),
                          readingStateOf(r.readingState));
}

Analysis analysisFrom(const py::tuple& t) {
    if (t.size() != 10 || t[0].cast<int>() != 2) throw py::value_error("not a tavo analysis");
    Analysis r;
    r.n = t[1].cast<long long>();
    r.k = t[2].cast<long long>();
    r.frames = t[3].cast<long long>();
    r.fs = t[4].cast<double>();
    r.df = t[5].cast<double>();
    const auto o = t[6].cast<py::tuple>();
    // Analyses pickled before the window shapes, correction and EXP/PEAK carry ten settings.
    if (o.size() != 10 && o.size() != 14) throw py::value_error("not a tavo analysis");
    // Mode and channel are not stored, so they are set as analysisSettings sets them.
    r.options.mode = "XFER";
    r.options.ch = 2;
    r.options.n = o[0].cast<long long>();
    r.options.method = static_cast<cli::Method>(o[1].cast<int>());
    r.options.window = o[2].cast<int>();
    r.options.forceLeft = o[3].cast<long long>();
    r.options.forceRight = o[4].cast<long long>();
    r.options.average = static_cast<cli::AverageMode>(o[5].cast<int>());
    r.options.hop = o[6].cast<long long>();
    r.options.start = o[7].cast<long long>();
    r.options.frames = o[8].cast<long long>();
    r.options.delayMs = o[9].cast<double>();
    // With ten settings, shape, beta, correction and expTau keep Options' defaults.
    if (o.size() == 14) {
        r.options.shape = static_cast<WindowShape>(o[10].cast<int>());
        r.options.beta = o[11].cast<double>();
        r.options.amplitudeCorrection = o[12].cast<bool>();
        r.options.expTau = o[13].cast<int>();
    }
    const auto arrays = t[7].cast<std::vector<std::vector<double>>>();
    if (arrays.size() != 13) throw py::value_error("not a tavo analysis");
    std::size_t i = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (auto* v : {&r.wave[ch], &r.specre[ch], &r.specim[ch], &r.pwrsp[ch]}) *v = arrays[i++];
    for (auto* v : {&r.crsre, &r.crsim, &r.corr[0], &r.corr[1], &r.corr[2]}) *v = arrays[i++];
    const auto normalizer = t[8].cast<py::tuple>();
    for (int c = 0; c < 3; ++c)
        r.normalizer[c] = normalizer[static_cast<std::size_t>(c)].cast<double>();
    r.readingState = readingStateFrom(t[9].cast<py::tuple>());
    // The band is not in the options tuple. It travels inside the readings state and is restored
    // from there.
    r.options.band = r.readingState.band;
    // The readings are recomputed from the state rather than stored.
    r.readings = readingsOf(r.readingState);
    return r;
}

// The settings with the readings' band (None: 20 Hz … 20 kHz; (low, high) in Hz, high None for
// fs/2) and noise weighting (None, "A", "C" or "CCIR").
cli::Options withBand(cli::Options o, const py::object& band, const py::object& weighting) {
    if (!band.is_none()) {
        const auto edges = band.cast<py::sequence>();
        // A string is also a sequence, so it is refused explicitly. Otherwise a two-character
        // string would pass the length check.
        if (py::isinstance<py::str>(band) || edges.size() != 2)
            throw py::value_error("band: expected (low, high) in Hz");
        const double low = edges[0].cast<double>();
        // None becomes infinity, so the check below admits it for any finite low.
        const double high = edges[1].is_none() ? INFINITY : edges[1].cast<double>();
        // The negated comparisons also refuse NaN. For example, (10, 5) is refused and (0, None)
        // passes.
        if (!(low >= 0) || !std::isfinite(low) || !(high > low))
            throw py::value_error("band: expected (low, high) in Hz with 0 <= low < high");
        o.band.low = low;
        o.band.high = high;
    }
    if (!weighting.is_none()) {
        const std::optional<NoiseWeighting> w = weightingNamed(weighting.cast<std::string>());
        if (!w)
            throw py::value_error("weighting=" + weighting.cast<std::string>() +
                                  ": expected None, \"A\", \"C\" or \"CCIR\"");
        o.band.weighting = *w;
    }
    return o;
}

// The settings with ChB's delay to take out: None or 0 none, "auto" found, else ms.
cli::Options withDelay(cli::Options o, const py::object& delay) {
    if (delay.is_none()) return o;
    if (py::isinstance<py::str>(delay)) {
        if (delay.cast<std::string>() != "auto")
            throw py::value_error("delay=" + delay.cast<std::string>() +
                                  ": expected milliseconds or \"auto\"");
        o.delayAuto = true;
        return o;
    }
    // Python's bool is an int subclass, so True would otherwise pass as 1 ms.
    if (py::isinstance<py::bool_>(delay) || !PyNumber_Check(delay.ptr()))
        throw py::type_error("delay must be milliseconds or \"auto\"");
    const double ms = delay.cast<double>();
    // The bound is inclusive: ±60000 passes and 60001 is refused. isfinite refuses infinities and
    // NaN.
    if (!std::isfinite(ms) || std::abs(ms) > 60000)
        throw py::value_error("delay: milliseconds, up to a minute either way");
    o.delayMs = ms;
    return o;
}

} // namespace

PYBIND11_MODULE(_tavo, m) {
    m.doc() = "The TAVO analyzer's engine: reading recordings and analyzing them.";

    // Only AnalysisError is caught. Any other exception leaves the lambda and goes on to
    // pybind11's other translators.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const AnalysisError& e) {
            // Value errors become the built-in ValueError and carry no code.
            if (e.kind == AnalysisError::Kind::Value) {
                PyErr_SetString(PyExc_ValueError, e.what());
                return;
            }
            // Read and Write errors are classes of tavo._errors, imported when raised and built
            // from the message and the file error code.
            py::object error =
                py::module_::import("tavo._errors")
                    .attr(e.kind == AnalysisError::Kind::Read ? "ReadError" : "WriteError");
            PyErr_SetObject(error.ptr(), error(e.what(), e.code).ptr());
        }
    });

    // Rebuilds a pickled analysis (through tavo._result.analysis_from_state, which pickle can
    // name). Pickling goes through __reduce__ for every protocol: the protocols before 2 would
    // otherwise make the object without its C++ part.
    m.def("_analysis_from_state", [](const py::tuple& t) { return analysisFrom(t); });
    py::class_<Analysis>(m, "Analysis")
        .def(py::pickle([](const Analysis& r) { return stateOf(r); },
                        [](const py::tuple& t) { return analysisFrom(t); }))
        .def("__reduce__",
             [](const Analysis& r) {
                 // pickle rebuilds the object by calling tavo._result.analysis_from_state with
                 // stateOf's plain tuple.
                 return py::make_tuple(
                     py::module_::import("tavo._result").attr("analysis_from_state"),
                     py::make_tuple(stateOf(r)));
             })
        .def_readonly("n", &Analysis::n)
        .def_readonly("k", &Analysis::k)
        .def_readonly("frames", &Analysis::frames)
        .def_readonly("fs", &Analysis::fs)
        .def_readonly("df", &Analysis::df)
        .def_property_readonly("wave",
                               [](py::object self) { return channels(self, &Analysis::wave); })
        .def_property_readonly("specre",
                               [](py::object self) { return channels(self, &Analysis::specre); })
        .def_property_readonly("specim",
                               [](py::object self) { return channels(self, &Analysis::specim); })
        .def_property_readonly("pwrsp",
                               [](py::object self) { return channels(self, &Analysis::pwrsp); })
        .def_property_readonly(
            "crsre", [](py::object self) { return view(self.cast<const Analysis&>().crsre, self); })
        .def_property_readonly(
            "crsim", [](py::object self) { return view(self.cast<const Analysis&>().crsim, self); })
        .def_property_readonly("corr",
                               [](py::object self) {
                                   const auto& r = self.cast<const Analysis&>();
                                   return py::make_tuple(view(r.corr[0], self),
                                                         view(r.corr[1], self),
                                                         view(r.corr[2], self));
                               })
        .def_property_readonly("normalizer",
                               [](const Analysis& r) {
                                   // Plain numbers, not views, so nothing ties them to the object.
                                   return py::make_tuple(r.normalizer[0], r.normalizer[1],
                                                         r.normalizer[2]);
                               })
        .def_property_readonly("xfer",
                               [](const Analysis& r) {
                                   // The transfer function's real and imaginary parts as the saved
                                   // file forms them.
                                   std::vector<double> re(r.crsre.size()), im(r.crsre.size()),
                                       mag(r.crsre.size());
                                   // Each line divides the cross spectrum by ChA's power. For
                                   // example, a cross of (3, 4) over a power of 2 gives re 1.5, im
                                   // 2 and mag 2.5.
                                   for (std::size_t i = 0; i < re.size(); ++i) {
                                       const double cr = r.crsre[i], ci = r.crsim[i],
                                                    p = r.pwrsp[0][i];
                                       re[i] = cr / p;
                                       im[i] = ci / p;
                                       mag[i] = std::sqrt(cr * cr + ci * ci) / p;
                                   }
                                   return py::make_tuple(owned(std::move(re)), owned(std::move(im)),
                                                         owned(std::move(mag)));
                               })
        .def_property_readonly("coherence",
                               [](const Analysis& r) {
                                   std::vector<double> c(r.crsre.size());
                                   for (std::size_t i = 0; i < c.size(); ++i) {
                                       // Coherence is computed line by line from both powers and
                                       // the cross spectrum, into a new array owned by Python.
                                       c[i] = coherenceOf(r.pwrsp[0][i], r.pwrsp[1][i], r.crsre[i],
                                                          r.crsim[i]);
                                   }
                                   return owned(std::move(c));
                               })
        .def_property_readonly("readings",
                               [](const Analysis& r) -> py::object {
                                   // No frame joined the readings: none were asked for.
                                   if (r.readingState.records == 0) return py::none();
                                   return readingsOf(r.readings);
                               })
        .def_property_readonly("settings", [](const Analysis& r) {
            const cli::Options& o = r.options;
            py::dict d;
            d["n"] = o.n;
            // Each setting is given in the batch program's words, as the keyword arguments take
            // them.
            d["method"] = cli::methodWord(o);
            d["window"] = cli::windowWord(o);
            d["amplitude_correction"] = o.amplitudeCorrection;
            d["average"] = cli::averageWord(o);
            d["hop"] = o.hop;
            d["start"] = o.start;
            // -1 (every frame) is shown as None.
            d["frames"] = o.frames < 0 ? py::object(py::none()) : py::cast(o.frames);
            d["delay"] = o.delayMs;
            return d;
        });

    m.def(
        "settings_check",
        [](long long n, const std::string& method, const std::string& window,
           const std::string& average, long long hop, long long start, long long frames,
           bool corrected) {
            // The result is dropped. The call is made only for its refusal, which reaches Python
            // as ValueError.
            analysisSettings(n, method, window, average, hop, start, frames, corrected);
        },
        py::arg("n"), py::arg("method"), py::arg("window"), py::arg("average"), py::arg("hop"),
        py::arg("start"), py::arg("frames"), py::arg("amplitude_correction") = false);
    m.def(
        "analyze",
        [](const py::array& a, const std::optional<py::array>& b, double fs, long long n,
           const std::string& method, const std::string& window, const std::string& average,
           long long hop, long long start, long long frames, bool corrected,
           const py::object& delay, const py::object& band, const py::object& weighting,
           bool readings) {
            // The innermost call runs first: settings, then delay, then band and weighting, all
            // before any sample is read. The first refusal ends the call.
            return analyzeArrays(a, b, fs,
                                 withBand(withDelay(analysisSettings(n, method, window, average,
                                                                     hop, start, frames, corrected),
                                                    delay),
                                          band, weighting),
                                 readings);
        },
        py::arg("a"), py::arg("b"), py::arg("fs"), py::arg("n"), py::arg("method"),
        py::arg("window"), py::arg("average"), py::arg("hop"), py::arg("start"), py::arg("frames"),
        py::arg("amplitude_correction") = false, py::arg("delay") = py::none(),
        py::arg("band") = py::none(), py::arg("weighting") = py::none(),
        py::arg("readings") = true);
    m.def(
        "analyze_file",
        [](const std::string& path, const std::optional<std::string>& path2, bool pairs,
           bool skipBad, bool allowShort, long long n, const std::string& method,
           const std::string& window, const std::string& average, long long hop, long long start,
           long long frames, bool corrected, const py::object& delay, const py::object& band,
           const py::object& weighting, bool readings) {
            // Both names are checked while the GIL is still held, before analyzeFiles releases it.
            pathArgument(path, "path");
            if (path2) pathArgument(*path2, "path2");
            return analyzeFiles(path, path2, pairs, skipBad, allowShort,
                                withBand(withDelay(analysisSettings(n, method, window, average, hop,
                                                                    start, frames, corrected),
                                                   delay),
                                         band, weighting),
                                readings);
        },
        py::arg("path"), py::arg("path2"), py::arg("pairs"), py::arg("skip_bad"),
        py::arg("allow_short"), py::arg("n"), py::arg("method"), py::arg("window"),
        py::arg("average"), py::arg("hop"), py::arg("start"), py::arg("frames"),
        py::arg("amplitude_correction") = false, py::arg("delay") = py::none(),
        py::arg("band") = py::none(), py::arg("weighting") = py::none(),
        py::arg("readings") = true);
    m.def(
        "combine",
        [](const std::vector<const Analysis*>& parts) {
            // With the GIL released, the parts are only read and no Python object is touched.
            py::gil_scoped_release free;
            return combineAnalyses(parts);
        },
        py::arg("parts"));
    m.def(
        "points",
        [](const std::string& path, bool pairs, bool skipBad, bool allowShort) {
            pathArgument(path, "path");
            py::gil_scoped_release free;
            // The count is whatever the reader reports. The stream is opened and dropped within
            // the call.
            return static_cast<long long>(
                openRecording(path, pairs, skipBad, allowShort)->totalPoints());
        },
        py::arg("path"), py::arg("pairs"), py::arg("skip_bad"), py::arg("allow_short"));
    m.def(
        "read",
        [](const std::string& path, bool pairs, bool skipBad, bool allowShort) {
            return readFile(pathArgument(path, "path"), pairs, skipBad, allowShort);
        },
        py::arg("path"), py::arg("pairs"), py::arg("skip_bad"), py::arg("allow_short"));
    m.def(
        "saved_text",
        [](const Analysis& r, const std::string& mode, int ch, int view, int smooth) {
            // bytes, so the text reaches Python unchanged, with no decoding.
            return py::bytes(savedFrameText(r, mode, ch, view, smooth));
        },
        py::arg("analysis"), py::arg("mode"), py::arg("channel"), py::arg("view"),
        py::arg("smooth") = 0);
    m.def(
        "save",
        [](const Analysis& r, const std::string& path, const std::string& mode, int ch, int view,
           int smooth) {
            pathArgument(path, "path");
            // The text is formed before anything touches the disk, so a refused mode, view or
            // smoothing writes nothing.
            const std::string text = savedFrameText(r, mode, ch, view, smooth);
            // A save that an earlier program did not live to finish is undone first, and told.
            std::vector<RecoveredSave> recovered;
            {
                py::gil_scoped_release free;
                // Only the recovery runs without the GIL. The warnings are raised afterwards, with
                // it held.
                recovered = recoverUnfinishedSaves(unfinishedSavesFolder());
            }
            for (const RecoveredSave& done : recovered)
                if (PyErr_WarnEx(PyExc_UserWarning, recoveredSaveText(done).c_str(), 1) != 0)
                    throw py::error_already_set();
            int code = 0;
            bool written = false;
            {
                py::gil_scoped_release free;
                // The callback keeps the error code writeTarget hands it and answers false.
                written = writeTarget(path, text, [&](int failed) {
                    code = failed;
                    return false;
                });
            }
            // The message is always in English and carries the same code the WriteError gets.
            if (!written)
                throw AnalysisError(
                    AnalysisError::Kind::Write,
                    path + ": " +
                        cli::textIn("Error " + std::to_string(code), cli::Language::English),
                    code);
        },
        py::arg("analysis"), py::arg("path"), py::arg("mode"), py::arg("channel"), py::arg("view"),
        py::arg("smooth") = 0);
    // The program's version, which tavo.__version__ gives.
    m.attr("version") = TAVO_VERSION;
    m.def(
        "smooth",
        [](const py::array_t<double, py::array::c_style | py::array::forcecast>& x, int fraction) {
            // The array_t flags make x contiguous float64. smoothPower receives size - 1 as the
            // highest line.
            std::vector<double> out(static_cast<std::size_t>(x.size()));
            // Empty input returns an empty array without calling the smoother, since size - 1
            // would wrap around.
            if (!out.empty()) {
                py::gil_scoped_release free;
                OctaveSmoothing(fraction).smoothPower(x.data(), out.size() - 1, out.data());
            }
            return owned(std::move(out));
        },
        py::arg("x"), py::arg("fraction"));
    m.def(
        "smooth_complex",
        [](const py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>& x,
           int fraction) {
            const auto lines = static_cast<std::size_t>(x.size());
            // The output array and its pointer are made while the GIL is held. Only the smoothing
            // runs without it.
            py::array_t<std::complex<double>> out(static_cast<py::ssize_t>(lines));
            if (lines > 0) {
                std::complex<double>* to = out.mutable_data();
                py::gil_scoped_release free;
                OctaveSmoothing(fraction).smoothComplex(x.data(), lines - 1, to);
            }
            return out;
        },
        py::arg("x"), py::arg("fraction"));
    m.def(
        "unwrapped",
        [](const py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>& h,
           double df) {
            const auto count = static_cast<std::size_t>(h.size());
            std::vector<double> phase(count), delay(count);
            if (count > 0) {
                py::gil_scoped_release free;
                GroupDelay g;
                // count - 1 is the highest line, and df is the line spacing in Hz.
                g.update(h.data(), count - 1, df);
                const double nan = std::nan("");
                for (std::size_t k = 0; k < count; ++k) {
                    // Lines without a valid phase or delay become NaN. The delay goes from ms to
                    // seconds, so 2.5 ms gives 0.0025.
                    phase[k] = g.phaseValid(k) ? g.phaseDegrees()[k] : nan;
                    delay[k] = g.delayValid(k) ? g.delayMs()[k] / 1000 : nan;
                }
            }
            return py::make_tuple(owned(std::move(phase)), owned(std::move(delay)));
        },
        py::arg("h"), py::arg("df"));
}
