#pragma once
// The newest columns of a spectrogram, each with the time of its frame's start: a ring of
// fixed capacity whose oldest column gives way to a new one. Memory is taken at reset only,
// and a reset gives back what the previous columns held.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavo {

class SpectrogramRing {
  public:
    // The most columns of lines values (with their times) that fit into bytes, at least one and
    // at most most.
    static int capacityFor(int lines, std::size_t bytes, int most);

    // Empties the ring for columns of lines values, keeping at most capacity of them.
    void reset(int lines, int capacity);
    // Appends a column (lines() values), dropping the oldest when the ring is full.
    void push(double time, const double* levels);
    int lines() const { return lines_; }
    int capacity() const { return capacity_; }
    int size() const { return size_; }
    // Columns pushed since the reset, including those dropped again.
    std::uint64_t pushed() const { return pushed_; }
    // The memory the columns and their times take.
    std::size_t bytes() const;
    // Held column i, 0 the oldest, size() − 1 the newest.
    const double* column(int i) const;
    double time(int i) const;

  private:
    int slot(int i) const;
    int lines_ = 0, capacity_ = 0, size_ = 0, next_ = 0;
    std::uint64_t pushed_ = 0;
    std::vector<double> levels_, times_;
};

} // namespace tavo
