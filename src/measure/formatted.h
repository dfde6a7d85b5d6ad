#pragma once
// A number written by a printf format ("%.2f", "%g"), for the readouts and files of measure/.

#include <cstdio>
#include <string>

namespace tavo {

inline std::string formatted(const char* format, double x) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, x);
    return buffer;
}

} // namespace tavo
