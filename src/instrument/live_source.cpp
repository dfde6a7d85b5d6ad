// The sound card as the third input source: the panel goes as for a file, and each tick of
// the live timer takes the newest frame from the ring, or the frame a trigger search finds
// among the samples that arrived since the last tick.
#include "core/number_text.h"
#include "files/input_panel.h"
#include "instrument/analyzer.h"
#include "live/aligned_ring.h"
#include "live/audio_input.h"
#include "live/live_messages.h"

#include <algorithm>
#include <vector>

namespace tavo {

void Analyzer::cmdlive_click(AudioInput& input) {
    liveleave();
    // The file panel shows the device while the input is live; the file's texts come back
    // when the source changes again.
    livefilename = panel.lblfilename.caption;
    livefileinfo = panel.lblfile.caption;
    liveinput = &input;
    source = "live";
    runpause();
    showSource(panel, source);
    // A file cannot be chosen or stepped through while the device feeds the frames.
    panel.lbladress.enabled = false;
    panel.hsadress.enabled = false;
    panel.cmdfileselect.enabled = false;
    panel.lbladress.caption.clear();
    panel.lblfilename.caption = input.deviceName();
    liverate = input.rate() > 0 ? input.rate() : 48000;
    rectime = npoint / liverate;
    settiming();
    liveinfo();
    livenext = livering().written();
    livewatch.restart(livenext, SilenceWatch::Clock::now());
    livekept = false;
    drawscreens();
    // Choosing the sound card starts the measurement.
    cmdstart_click();
}

void Analyzer::liveleave() {
    panel.timlive.enabled = false;
    if (source != "live") return;
    if (liveinput) liveinput->stop();
    liveinput = nullptr;
    panel.lblfilename.caption = livefilename;
    panel.lblfile.caption = livefileinfo;
    panel.lbladress.caption = nofile ? std::string() : std::to_string(fileaddr) + "point";
}

void Analyzer::livefault(const std::string& why) {
    // Back to the generators first, so the instrument is in a sound state while the message
    // is up; the screens keep the last frame.
    const double rate = liverate;
    cmdgene_click();
    // The kept frame was sampled at the input's rate: the header says so until the
    // generators run again, so it agrees with the screens' axes.
    rectime = npoint / rate;
    settiming();
    livekept = true;
    host().message(std::string(livetext::kInputStopped) + why, livetext::kTitle,
                   MessageIcon::Warning, MessageButtons::Ok);
}

void Analyzer::mnugene_click() {
    if (source != "gene") cmdgene_click();
}

void Analyzer::liveinfo() {
    if (!liveinput) return;
    // The map shows beside the channels' names: a device feeds them as the user chose.
    std::string info = "LIVE:\n[ChA,ChB]";
    if (const std::string map = liveinput->channelMap(); !map.empty()) info += "=" + map;
    info += " " + gtext(liverate) + "Hz\n" + liveinput->deviceName();
    const std::int64_t lost = liveinput->lost();
    if (lost > 0) info += "\nlost:" + std::to_string(lost) + "point";
    panel.lblfile.caption = info;
}

std::int64_t Analyzer::trigseeklive(std::int64_t from, std::int64_t to) {
    if (!liveinput || from > to) return -1;
    const int ch = trigch == 1 ? 1 : 0;
    const double level = vrange[static_cast<std::size_t>(ch)] * triglevel;
    // Samples trigpos - 1 and trigpos of every candidate frame: from + trigpos - 1 on.
    const std::int64_t first = from + trigpos - 1;
    const auto count = static_cast<std::size_t>(to - from + 2);
    std::vector<double> x(count);
    if (!livering().copy(first, count, ch, x.data())) return -1;
    for (std::size_t c = 0; c + 1 < count; ++c) {
        const double prev = x[c];
        const double cur = x[c + 1];
        const bool hit =
            trigslope > 0 ? prev < level && cur >= level : prev > level && cur <= level;
        if (hit) return from + static_cast<std::int64_t>(c);
    }
    return -1;
}

void Analyzer::livecut(std::int64_t start) {
    if (liveinput) {
        const SampleRing& ring = livering();
        if (start < 0) start = ring.written() - npoint;
        // Both channels are taken before either reaches the frame: the producer may overwrite
        // the oldest samples between the two copies. The buffers keep their size between frames.
        std::vector<double>& a = livecopy_[0];
        std::vector<double>& b = livecopy_[1];
        a.resize(static_cast<std::size_t>(npoint));
        b.resize(a.size());
        if (start >= 0 && ring.copy(start, a.size(), 0, a.data()) &&
            ring.copy(start, b.size(), 1, b.data())) {
            for (int i = 0; i <= lastpt; ++i) {
                wave(i, 0) = a[static_cast<std::size_t>(i)] / unitval;
                wave(i, 1) = b[static_cast<std::size_t>(i)] / unitval;
            }
            const std::int64_t point =
                livealigned_ && delaycomp != 0 ? livealigned_->inputPosition(start) : start;
            frametime = static_cast<double>(point) / liverate;
        }
    }
    analyseframe();
    drawscreens();
}

const SampleRing& Analyzer::livering() {
    const SampleRing& input = liveinput->ring();
    if (delaycomp == 0) {
        // Positions are the input's again.
        if (livealigned_) {
            livealigned_.reset();
            livenext = input.written();
        }
        return input;
    }
    if (!livealigned_) livealigned_ = std::make_unique<AlignedRing>(input.capacity());
    // A compensation started or changed begins a new count of positions.
    if (livealigned_->follow(input, delaycomp, liverate)) livenext = livealigned_->ring().written();
    return livealigned_->ring();
}

void Analyzer::timlive_timer() {
    if (source != "live" || !liveinput) return;
    if (const std::string why = liveinput->fault(); !why.empty()) {
        livefault(why);
        return;
    }
    // A device that stops delivering without an error (its feeder died, it was unplugged)
    // would leave the screens frozen while the panel says it runs.
    if (livewatch.silent(liveinput->ring().written(), SilenceWatch::Clock::now())) {
        livefault(livetext::kNoSamples);
        return;
    }
    liveinfo();
    const SampleRing& ring = livering();
    const std::int64_t total = ring.written();
    // The newest complete frame starts here; everything before it counts as seen.
    const std::int64_t newest = total - npoint;
    if (trigstate == "wait" || paused) {
        // Capturing goes on; a resumed run starts from the newest frame.
        livenext = std::max(livenext, newest);
        return;
    }
    if (newest < 0 || newest < livenext) return; // nothing new since the last frame
    std::int64_t start = newest;
    if (trigstate == "ON") {
        // A search needs the sample before the trigger point too.
        std::int64_t from =
            std::max(livenext, ring.oldest() + std::max<std::int64_t>(1 - trigpos, 0));
        // A repeating trigger looks at most one frame back, as a file search steps N + 1
        // points; a single capture examines everything that arrived since it was armed.
        if (trigmode == "REPEAT") from = std::max(from, newest - npoint);
        const std::int64_t found = trigseeklive(from, newest);
        if (found < 0) {
            livenext = newest + 1;
            return;
        }
        livenext = found + 1;
        start = found;
        if (trigmode == "SINGLE")
            trigstate = "wait";
        else if (trigmode == "ONEshot")
            cmdtrion_click();
    } else {
        livenext = newest + 1;
    }
    livecut(start);
}

} // namespace tavo
