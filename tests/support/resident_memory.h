#pragma once
// Resident memory of this process in kB, as the system counts it (-1 when it cannot be read).

#include <fstream>
#include <string>

namespace tavo::test {

inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace tavo::test
