#pragma once
// A NumPy .npz file: a zip archive of .npy arrays (format version 1.0), each entry stored
// uncompressed under NAME.npy, so numpy.load reads it without pickling. The archive carries a
// fixed date, so the same arrays always give the same bytes.

#include <string>
#include <vector>

namespace tavo::cli {

class NpzArchive {
  public:
    // A one-dimensional float64 array.
    void addArray(const std::string& name, const std::vector<double>& values);
    // 0-d arrays: a float64, an int64, and a Unicode text (UTF-8 given; bytes that are no
    // UTF-8 become U+FFFD).
    void addScalar(const std::string& name, double value);
    void addInteger(const std::string& name, long long value);
    void addText(const std::string& name, const std::string& utf8);
    // The whole .npz file.
    std::string bytes() const;

  private:
    void add(const std::string& name, const std::string& descr, const std::string& shape,
             const std::string& data);
    struct Entry {
        std::string name, npy;
    };
    std::vector<Entry> entries_;
};

} // namespace tavo::cli
