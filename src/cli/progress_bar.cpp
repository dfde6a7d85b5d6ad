/*
 * Draws a progress line on the given stream, redrawn in place after a carriage return. update
 * redraws at most once per kInterval since the last drawing and derives the rate and the time left
 * from the time elapsed since construction; finish blanks the line only if one was drawn.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace tavo::cli {

namespace {

constexpr int kWidth = 30;
constexpr auto kInterval = std::chrono::milliseconds(200);

// Rounds to whole seconds, then shows h:mm:ss from an hour up and m:ss below: 3725 s gives
// "1:02:05", 65.4 s gives "1:05".
std::string clock(double seconds) {
    const auto s = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

} // namespace

ProgressBar::ProgressBar(std::FILE* out, bool enabled)
    : out_(out), enabled_(enabled), begin_(Clock::now()), last_(begin_) {}

std::string ProgressBar::line(double done, double framesPerSecond, double secondsLeft) {
    done = std::clamp(done, 0.0, 1.0);
    // Truncated, so the bar fills only when a whole slot is done: 0.99 gives 29 of 30 marks.
    const int filled = static_cast<int>(done * kWidth);
    std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kWidth - filled), '.') + "]";
    char text[96];
    std::snprintf(text, sizeof text, " %3d%%  %.0f frames/s  ", static_cast<int>(done * 100),
                  framesPerSecond);
    return bar + text +
           (secondsLeft >= 0 ? clock(secondsLeft) + " left" : std::string("--:-- left"));
}

void ProgressBar::update(double done, long long frames) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // last_ starts at begin_, so nothing is drawn in the first 200 ms either.
    if (now - last_ < kInterval) return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - begin_).count();
    const double rate = elapsed > 0 ? static_cast<double>(frames) / elapsed : 0;
    // The time left extrapolates the elapsed time linearly: 25% done after 10 s gives 30 s left;
    // with nothing done it is -1, shown as "--:--".
    const double left = done > 0 ? elapsed * (1 - done) / done : -1;
    std::fprintf(out_, "\r%s", line(done, rate, left).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressBar::finish() {
    if (!shown_) return;
    // Overwrites the line with 80 spaces, then returns to its start so later output begins at
    // column 0.
    std::fprintf(out_, "\r%*s\r", kWidth + 50, "");
    std::fflush(out_);
    shown_ = false;
}

} // namespace tavo::cli
