#pragma once
// Running the real tavo-analyze as a child process, and recordings made for it.

#include "files/file_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tavo::test {

struct ProgramRun {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single quotes for the shell.
inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs tavo-analyze with the arguments (already quoted where needed) under the locale (LC_ALL);
// stdout and stderr are caught in files of dir. stdoutTo replaces the capture of the standard
// output; before is shell text put in front of the program (such as "cat f | ").
inline ProgramRun analyze(const TempDir& dir, const std::string& args,
                          const std::string& stdoutTo = "", const std::string& locale = "C",
                          const std::string& before = "") {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const std::string cmd = before + "LC_ALL=" + locale + " " + quoted(TAVO_ANALYZE) + " " + args +
                            " >" + (stdoutTo.empty() ? quoted(out) : stdoutTo) + " 2>" +
                            quoted(err);
    const int status = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = stdoutTo.empty() ? slurp(out) : std::string();
    r.err = slurp(err);
    return r;
}

// Deterministic 16-bit samples: a tone and a pseudo-random part, different on each channel.
inline std::vector<int> stereoSamples(int points, unsigned seed = 7) {
    std::vector<int> s;
    s.reserve(2 * static_cast<std::size_t>(points));
    unsigned x = seed;
    for (int i = 0; i < points; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            x = x * 1103515245u + 12345u;
            const int noise = static_cast<int>((x >> 16) % 8001) - 4000;
            const double tone = 9000 * std::sin(0.05 * (ch + 1) * i);
            s.push_back(static_cast<int>(tone) + noise);
        }
    }
    return s;
}

inline std::string stereoWave(const TempDir& dir, const std::string& name, int points,
                              std::uint32_t rate = 8000) {
    WaveSpec w;
    w.chans = 2;
    w.rate = rate;
    w.data = pcm16(stereoSamples(points));
    return dir.write(name, makeWave(w));
}

// The value lines of a saved frame file (after the five head lines and the heading).
inline std::vector<std::string> valueLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() >= 6) lines.erase(lines.begin(), lines.begin() + 6);
    return lines;
}

inline std::vector<double> values(const std::string& text) {
    std::vector<double> v;
    for (const auto& line : valueLines(text)) v.push_back(std::strtod(line.c_str(), nullptr));
    return v;
}

} // namespace tavo::test
