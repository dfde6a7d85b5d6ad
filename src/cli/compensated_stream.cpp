#include "cli/compensated_stream.h"

#include <algorithm>

namespace tavo::cli {

namespace {
constexpr std::size_t kSearchPoints = 65536;
} // namespace

CompensatedStream::CompensatedStream(SampleStream& first, SampleStream* second)
    : first_(first), second_(second) {}

const std::string& CompensatedStream::failure() const {
    if (!first_.failure().empty() || second_ == nullptr) return first_.failure();
    return second_->failure();
}

std::int64_t CompensatedStream::totalPoints() const {
    std::int64_t total = first_.totalPoints();
    if (second_ != nullptr) {
        const std::int64_t other = second_->totalPoints();
        total = total < 0 || other < 0 ? -1 : std::min(total, other);
    }
    return total;
}

std::size_t CompensatedStream::raw(double* a, double* b, std::size_t n) {
    std::size_t got = 0;
    // The points read ahead for the search come first.
    const std::size_t kept = std::min(n, aheadA_.size() - aheadAt_);
    std::copy_n(aheadA_.begin() + static_cast<std::ptrdiff_t>(aheadAt_), kept, a);
    std::copy_n(aheadB_.begin() + static_cast<std::ptrdiff_t>(aheadAt_), kept, b);
    aheadAt_ += kept;
    got = kept;
    if (got < n && !ended_) {
        const std::size_t want = n - got;
        std::size_t more = first_.read(a + got, first_.channels() == 2 ? b + got : nullptr, want);
        if (first_.channels() != 2 && second_ == nullptr) std::fill_n(b + got, more, 0.0);
        if (second_ != nullptr && more > 0)
            more = std::min(more, second_->read(b + got, nullptr, more));
        if (more < want) ended_ = true;
        got += more;
    }
    return got;
}

std::optional<DelayFound> CompensatedStream::findDelay() {
    std::vector<double> a(kSearchPoints), b(kSearchPoints);
    const std::size_t got = raw(a.data(), b.data(), kSearchPoints);
    a.resize(got);
    b.resize(got);
    // Kept for the analysis, which starts from the first point.
    aheadA_ = std::move(a);
    aheadB_ = std::move(b);
    aheadAt_ = 0;
    std::size_t n = 2;
    while (2 * n <= got) n *= 2;
    if (got < 2 || !failure().empty()) return std::nullopt;
    DelayFinder finder(n, rate());
    return finder.find(aheadA_.data(), aheadB_.data());
}

void CompensatedStream::compensate(double delayMs) {
    comp_ = std::make_unique<DelayCompensation>(rate());
    // Taking out ChB's delay d holds ChA back by d (whole samples): ChB at t + d meets ChA at t.
    comp_->setDelayMs(-delayMs);
    dropped_ = comp_->lagA();
    tail_ = comp_->lagA();
}

std::size_t CompensatedStream::read(double* a, double* b, std::size_t n) {
    if (!comp_) return raw(a, b, n);
    std::size_t done = 0;
    while (done < n) {
        // The filter's lag is read ahead of the first point, so each output lands on its own.
        const std::size_t want = std::min<std::size_t>(n - done + dropped_, 1 << 14);
        inA_.resize(want);
        inB_.resize(want);
        outA_.resize(want);
        outB_.resize(want);
        std::size_t got =
            ended_ && aheadAt_ >= aheadA_.size() ? 0 : raw(inA_.data(), inB_.data(), want);
        // After the recording, silence completes the points still inside the filter.
        const std::size_t silent = std::min(tail_, want - got);
        std::fill_n(inA_.begin() + static_cast<std::ptrdiff_t>(got), silent, 0.0);
        std::fill_n(inB_.begin() + static_cast<std::ptrdiff_t>(got), silent, 0.0);
        if (got < want) tail_ -= silent;
        got += silent;
        if (got == 0) break;
        comp_->process(inA_.data(), inB_.data(), outA_.data(), outB_.data(), got);
        const std::size_t skip = std::min(dropped_, got);
        dropped_ -= skip;
        const std::size_t out = got - skip;
        std::copy_n(outA_.begin() + static_cast<std::ptrdiff_t>(skip), out, a + done);
        std::copy_n(outB_.begin() + static_cast<std::ptrdiff_t>(skip), out, b + done);
        done += out;
        if (got < want) break;
    }
    return done;
}

} // namespace tavo::cli
