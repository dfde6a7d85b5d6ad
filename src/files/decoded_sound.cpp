/*
 * Decodes a sound into a SampleSpool one piece of up to 65536 points at a time, channel 0 always
 * and channel 1 for stereo, asking the host about cancelling after about every 2^20 points. A
 * spool error, a short read or a cancel returns at once without a map; otherwise the map comes
 * from spool.finish(), with the spool's error taken when that fails.
 */
#include "files/decoded_sound.h"

#include "core/host.h"
#include "files/file_error.h"
#include "files/sample_spool.h"

#include <algorithm>
#include <vector>

namespace tavo {

namespace {

// Points decoded per read.
constexpr std::int64_t kPiecePoints = 1 << 16;
// Points decoded between two questions to the host.
constexpr std::int64_t kCancelPollPoints = 1 << 20;

} // namespace

DecodedSound decodeSound(SoundFile& sound, std::int64_t points, Host& host) {
    DecodedSound out;
    SampleSpool spool(points);
    if (spool.error() != 0) {
        out.error = spool.error();
        return out;
    }
    const bool stereo = sound.info().chans == 2;
    // Capped at one piece, so a short sound gets buffers of its own length.
    std::vector<double> a(static_cast<std::size_t>(std::min(points, kPiecePoints)));
    std::vector<double> b(stereo ? a.size() : 0);
    std::int64_t sinceAsked = 0;
    for (std::int64_t done = 0; done < points;) {
        const std::int64_t want = std::min(points - done, kPiecePoints);
        const std::int64_t got = sound.read(a.data(), stereo ? b.data() : nullptr, want);
        for (std::int64_t i = 0; i < got; ++i) {
            spool.put(0, done + i, a[static_cast<std::size_t>(i)]);
            if (stereo) spool.put(1, done + i, b[static_cast<std::size_t>(i)]);
        }
        if (spool.error() != 0) {
            out.error = spool.error();
            return out;
        }
        // A short read reports a bad sample as overflow first, then the file's own error, else
        // reading past the end.
        if (got < want) {
            out.error = sound.badSample()    ? fileerror::kOverflow
                        : sound.error() != 0 ? sound.error()
                                             : fileerror::kPastEnd;
            return out;
        }
        done += got;
        sinceAsked += got;
        if (sinceAsked >= kCancelPollPoints) {
            sinceAsked = 0;
            if (host.cancelRequested()) {
                out.cancelled = true;
                return out;
            }
        }
    }
    out.map = spool.finish();
    if (!out.map) out.error = spool.error();
    return out;
}

} // namespace tavo
