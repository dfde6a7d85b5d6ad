#pragma once
// The head of a 48 kHz 16-bit stereo WAVE file, for the benchmarks' long recordings, and the
// little-endian writers it is made with.

#include <cstdint>
#include <string>

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// The 44 bytes before points stereo samples.
inline std::string stereoWaveHead(std::uint64_t points) {
    const std::uint64_t bytes = points * 4;
    std::string head = "RIFF";
    put32(head, static_cast<std::uint32_t>(36 + bytes));
    head += "WAVEfmt ";
    put32(head, 16);
    put16(head, 1);
    put16(head, 2);
    put32(head, 48000);
    put32(head, 48000 * 4);
    put16(head, 4);
    put16(head, 16);
    head += "data";
    put32(head, static_cast<std::uint32_t>(bytes));
    return head;
}
