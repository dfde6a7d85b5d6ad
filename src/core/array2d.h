#pragma once
// Fixed-bound numeric arrays with inclusive bounds, as the analyzer's frame arrays are declared.
// Storage is column-major: the first index runs fastest, so one channel or one line of a table
// is contiguous.

#include <cassert>
#include <cstddef>
#include <vector>

namespace tavo {

namespace detail {

// Sets v to n zero elements; a smaller array gives back the larger one's storage (assign()
// alone would keep it, so a long frame's arrays would stay after a return to a short one).
template <class T> void renew(std::vector<T>& v, std::size_t n) {
    if (n < v.capacity())
        v = std::vector<T>(n, T{});
    else
        v.assign(n, T{});
}

} // namespace detail

template <class T> class Array1D {
  public:
    Array1D() = default;
    Array1D(int lo, int hi) { redim(lo, hi); }
    // Re-creates the array with bounds lo..hi, every element zero.
    void redim(int lo, int hi) {
        lo_ = lo;
        hi_ = hi;
        detail::renew(data_, hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0);
    }
    T& operator()(int i) {
        assert(i >= lo_ && i <= hi_);
        return data_[static_cast<std::size_t>(i - lo_)];
    }
    const T& operator()(int i) const {
        assert(i >= lo_ && i <= hi_);
        return data_[static_cast<std::size_t>(i - lo_)];
    }
    int lbound() const { return lo_; }
    int ubound() const { return hi_; }
    std::size_t size() const { return data_.size(); }
    // The memory the elements take.
    std::size_t bytes() const { return data_.capacity() * sizeof(T); }
    bool empty() const { return data_.empty(); }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }

  private:
    int lo_ = 0;
    int hi_ = -1;
    std::vector<T> data_;
};

template <class T> class Array2D {
  public:
    Array2D() = default;
    Array2D(int lo0, int hi0, int lo1, int hi1) { redim(lo0, hi0, lo1, hi1); }
    // Re-creates the array with bounds (lo0..hi0, lo1..hi1), every element zero.
    void redim(int lo0, int hi0, int lo1, int hi1) {
        lo0_ = lo0;
        hi0_ = hi0;
        lo1_ = lo1;
        hi1_ = hi1;
        n0_ = hi0 >= lo0 ? hi0 - lo0 + 1 : 0;
        const int n1 = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        detail::renew(data_, static_cast<std::size_t>(n0_) * static_cast<std::size_t>(n1));
    }
    // Shorthand for arrays whose bounds both start at 0.
    void redim(int hi0, int hi1) { redim(0, hi0, 0, hi1); }
    T& operator()(int i, int j) {
        assert(i >= lo0_ && i <= hi0_ && j >= lo1_ && j <= hi1_);
        return data_[index(i, j)];
    }
    const T& operator()(int i, int j) const {
        assert(i >= lo0_ && i <= hi0_ && j >= lo1_ && j <= hi1_);
        return data_[index(i, j)];
    }
    // Pointer to element (lbound0, j): the column j is contiguous over the first index.
    T* column(int j) { return data_.data() + index(lo0_, j); }
    const T* column(int j) const { return data_.data() + index(lo0_, j); }
    int lbound0() const { return lo0_; }
    int ubound0() const { return hi0_; }
    int lbound1() const { return lo1_; }
    int ubound1() const { return hi1_; }
    // The memory the elements take.
    std::size_t bytes() const { return data_.capacity() * sizeof(T); }
    bool empty() const { return data_.empty(); }
    void fill(T v) { data_.assign(data_.size(), v); }

  private:
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(i - lo0_) +
               static_cast<std::size_t>(n0_) * static_cast<std::size_t>(j - lo1_);
    }
    int lo0_ = 0, hi0_ = -1, lo1_ = 0, hi1_ = -1, n0_ = 0;
    std::vector<T> data_;
};

} // namespace tavo
