/*
 * Builds an .npz in memory. add wraps a header and raw data into one .npy entry and keeps the
 * entries in call order; the typed add methods encode their values into little-endian data for it.
 * bytes() writes each entry as a stored zip local header and data while building the central
 * directory, then appends that directory and the end record. Sizes and offsets are 32-bit and
 * counts 16-bit.
 */
#include "cli/npz_archive.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace tavo::cli {

namespace {

// Low byte first, as zip fields and the '<' dtypes need.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put64(std::string& s, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The code points of UTF-8 text; a byte that starts no well-formed sequence is U+FFFD.
std::vector<std::uint32_t> codePoints(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = b[i];
        int more = -1;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            more = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        }
        // more stays −1 for continuation bytes and F8–FF, giving one U+FFFD; i + more < n keeps
        // every continuation byte inside the string.
        bool ok = more >= 0 && i + static_cast<std::size_t>(more) < n;
        for (int k = 1; ok && k <= more; ++k) {
            const unsigned t = b[i + static_cast<std::size_t>(k)];
            ok = (t & 0xC0) == 0x80;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // kLeast is read only when ok, so more ≥ 0. For example, C0 80 decodes to 0, which is
        // below 0x80, so C0 becomes U+FFFD and 80 is examined alone.
        if (ok && (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(more) + 1 : 1;
    }
    return out;
}

} // namespace

void NpzArchive::add(const std::string& name, const std::string& descr, const std::string& shape,
                     const std::string& data) {
    std::string header =
        "{'descr': '" + descr + "', 'fortran_order': False, 'shape': " + shape + ", }";
    // The magic (6), version (2) and length (2) and the header end on a 64-byte boundary, the
    // header's last character a newline.
    const std::size_t total = 10 + header.size() + 1;
    header.append((64 - total % 64) % 64, ' ');
    header += '\n';
    // In version 1.0 the header length is a 16-bit field.
    std::string npy("\x93NUMPY\x01\x00", 8);
    put16(npy, static_cast<unsigned>(header.size()));
    npy += header;
    npy += data;
    entries_.push_back({name + ".npy", std::move(npy)});
}

void NpzArchive::addArray(const std::string& name, const std::vector<double>& values) {
    std::string data;
    data.reserve(values.size() * 8);
    for (double v : values) {
        std::uint64_t bits = 0;
        // The double's IEEE bits are copied as they are and written little-endian.
        std::memcpy(&bits, &v, sizeof bits);
        put64(data, bits);
    }
    add(name, "<f8", "(" + std::to_string(values.size()) + ",)", data);
}

void NpzArchive::addScalar(const std::string& name, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string data;
    put64(data, bits);
    add(name, "<f8", "()", data);
}

void NpzArchive::addInteger(const std::string& name, long long value) {
    std::string data;
    // A negative value keeps its two's-complement bits through the cast.
    put64(data, static_cast<std::uint64_t>(value));
    add(name, "<i8", "()", data);
}

void NpzArchive::addText(const std::string& name, const std::string& utf8) {
    std::vector<std::uint32_t> cps = codePoints(utf8);
    // NumPy gives the empty text one character's room.
    if (cps.empty()) cps.push_back(0);
    std::string data;
    // The text is stored as UTF-32 little-endian. The '<U' count is code points, not bytes, so a
    // two-character text of three UTF-8 bytes is <U2.
    for (std::uint32_t cp : cps) put32(data, cp);
    add(name, "<U" + std::to_string(utf8.empty() ? 1 : cps.size()), "()", data);
}

std::string NpzArchive::bytes() const {
    // 1980-01-01 00:00, the earliest date a zip entry can carry.
    constexpr unsigned kTime = 0, kDate = (0 << 9) | (1 << 5) | 1;
    std::string zip, central;
    for (const Entry& e : entries_) {
        // Entries are stored, so the CRC covers the whole .npy and the compressed and uncompressed
        // sizes are equal.
        const auto crc = static_cast<std::uint32_t>(::crc32(
            0L, reinterpret_cast<const Bytef*>(e.npy.data()), static_cast<uInt>(e.npy.size())));
        const auto size = static_cast<std::uint32_t>(e.npy.size());
        // The offset is taken before the local header, where the central entry must point.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        put16(zip, 20); // version needed
        put16(zip, 0);  // flags
        put16(zip, 0);  // stored
        put16(zip, kTime);
        put16(zip, kDate);
        put32(zip, crc);
        put32(zip, size);
        put32(zip, size);
        put16(zip, static_cast<unsigned>(e.name.size()));
        put16(zip, 0); // extra field
        zip += e.name;
        zip += e.npy;

        put32(central, 0x02014b50);
        put16(central, 20); // made by
        put16(central, 20); // needed
        put16(central, 0);
        put16(central, 0);
        put16(central, kTime);
        put16(central, kDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<unsigned>(e.name.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += e.name;
    }
    // The central directory follows the last entry; the end record gives disks 0, the entry count
    // twice (this disk, total), then the directory's size and start.
    const auto centralAt = static_cast<std::uint32_t>(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<unsigned>(entries_.size()));
    put16(zip, static_cast<unsigned>(entries_.size()));
    put32(zip, static_cast<std::uint32_t>(central.size()));
    put32(zip, centralAt);
    put16(zip, 0); // comment
    return zip;
}

} // namespace tavo::cli
