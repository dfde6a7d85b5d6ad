/*
 * Holds spectrogram columns in one flat vector of lines_ values per slot, with their times in a
 * parallel vector. next_ is the slot the next push writes and size_ counts the held columns, so
 * held column i lives at slot (next_ − size_ + i) mod capacity_.
 */
#include "measure/spectrogram_ring.h"

#include <algorithm>

namespace tavo {

int SpectrogramRing::capacityFor(int lines, std::size_t bytes, int most) {
    // Each column costs lines + 1 doubles, its values plus its time. 1024 lines in 8,388,608 bytes
    // fit 1023 columns.
    const std::size_t column = (static_cast<std::size_t>(std::max(0, lines)) + 1) * sizeof(double);
    const std::size_t fit = bytes / column;
    return static_cast<int>(
        std::clamp<std::size_t>(fit, 1, static_cast<std::size_t>(std::max(1, most))));
}

void SpectrogramRing::reset(int lines, int capacity) {
    lines_ = std::max(0, lines);
    capacity_ = std::max(1, capacity);
    size_ = next_ = 0;
    pushed_ = 0;
    // New vectors rather than assign(), which would keep a longer frame's storage.
    levels_ =
        std::vector<double>(static_cast<std::size_t>(lines_) * static_cast<std::size_t>(capacity_));
    times_ = std::vector<double>(static_cast<std::size_t>(capacity_));
}

std::size_t SpectrogramRing::bytes() const {
    // Capacity rather than size counts what the vectors actually hold.
    return (levels_.capacity() + times_.capacity()) * sizeof(double);
}

void SpectrogramRing::push(double time, const double* levels) {
    // A ring that was never reset ignores pushes.
    if (times_.empty()) return;
    const auto s = static_cast<std::size_t>(next_);
    std::copy(levels, levels + lines_, levels_.begin() + static_cast<std::ptrdiff_t>(s * lines_));
    times_[s] = time;
    next_ = (next_ + 1) % capacity_;
    size_ = std::min(size_ + 1, capacity_);
    ++pushed_;
}

int SpectrogramRing::slot(int i) const {
    // Adding capacity_ keeps the dividend non-negative. With capacity 4, a full ring and next_ 1,
    // column 0 is slot 1.
    return (next_ - size_ + i + capacity_) % capacity_;
}

const double* SpectrogramRing::column(int i) const {
    return levels_.data() + static_cast<std::size_t>(slot(i)) * static_cast<std::size_t>(lines_);
}

double SpectrogramRing::time(int i) const {
    return times_[static_cast<std::size_t>(slot(i))];
}

} // namespace tavo
