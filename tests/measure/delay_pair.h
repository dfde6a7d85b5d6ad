#pragma once
// A noise on ChA and the same noise delayed on ChB, made by numpy (delay_reference.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

struct DelayPair {
    std::vector<double> a, b;
};

inline std::vector<double> readSamples(const std::filesystem::path& file, std::size_t n) {
    std::vector<double> x(n);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(x.data()), static_cast<std::streamsize>(n * sizeof(double)));
    if (!in.good()) x.clear();
    return x;
}

// length samples per channel, ChB delayed by delay samples; pink rather than white noise when
// pink; with snrDb, unrelated white noise that many dB below the signal is added to ChB. Empty
// channels when the script failed.
inline DelayPair delayPair(const std::string& name, std::size_t length, double delay, int seed,
                           std::optional<double> snrDb = {}, bool pink = false) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("tavo_delay_" + name);
    fs::create_directories(dir);
    std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                          "/tests/measure/delay_reference.py " + dir.string() + " " +
                          std::to_string(length) + " " + std::to_string(delay) + " " +
                          std::to_string(seed);
    if (snrDb) command += " --snr " + std::to_string(*snrDb);
    if (pink) command += " --pink";
    DelayPair pair;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return pair;
    }
    pair.a = readSamples(dir / "a.bin", length);
    pair.b = readSamples(dir / "b.bin", length);
    fs::remove_all(dir);
    return pair;
}

} // namespace tavo::test
