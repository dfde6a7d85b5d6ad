/*
 * Builds a PNG file in memory: the eight-byte signature, an IHDR chunk for 8-bit truecolour, one
 * tEXt chunk per text pair, a single IDAT chunk whose deflate stream is made row by row from the
 * PixelRow callback, and IEND. Each chunk is written by reserving its length field, appending the
 * type and the data in place, then patching the length and appending a CRC over the type and data.
 * The image overload wraps its stored pixels in a row callback and hands them to the streaming
 * one.
 */
#include "cli/png_image.h"

#include <zlib.h>

#include <algorithm>

namespace tavo::cli {

namespace {

// Big-endian, as PNG requires; each cast keeps the low 8 bits of the shifted value, so 0x12345678
// appends 0x12, 0x34, 0x56, 0x78.
void put32(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The chunk's length, type, data and CRC; data is made where it lands, by fill.
void chunk(std::string& out, const char* type, const std::function<bool(std::string&)>& fill) {
    // at marks where the chunk starts; the zero length written next is a placeholder patched once
    // the data's size is known.
    const std::size_t at = out.size();
    put32(out, 0);
    out.append(type, 4);
    // When fill fails the chunk stays unpatched, with no real length and no CRC; encodePng then
    // returns empty for a failed IDAT.
    if (!fill(out)) return;
    // The length leaves out the 4-byte length field and the 4-byte type: IHDR's 13 data bytes make
    // out.size() - at equal 21, giving 13.
    const std::size_t length = out.size() - at - 8;
    const auto* body = reinterpret_cast<const Bytef*>(out.data() + at + 4);
    // The CRC runs over the type and the data (length + 4 bytes starting just after the length
    // field), not over the length itself.
    const auto crc = crc32(0L, body, static_cast<uInt>(length + 4));
    std::string size;
    put32(size, static_cast<std::uint32_t>(length));
    out.replace(at, 4, size);
    put32(out, static_cast<std::uint32_t>(crc));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    chunk(out, type, [&data](std::string& o) {
        o += data;
        return true;
    });
}

// Packs the rows into out with deflate, a row at a time: the same bytes as packing them all
// at once, without holding them all.
bool deflateRows(std::string& out, int width, int height, const PixelRow& row, int level) {
    // Zero-initialised, so the allocator fields are null and deflateInit uses zlib's default
    // allocation.
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return false;
    // Each scanline is one filter byte followed by 3 bytes per pixel: a width of 1173 gives 3520
    // bytes.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<Rgb> pixels(static_cast<std::size_t>(width));
    // Each row starts with filter type 0 (none): the pictures are flat areas and thin lines,
    // which deflate packs well as they are.
    std::vector<Bytef> raw(rowBytes);
    // A 64 KiB output block is reused for every deflate call, and its filled part is appended to
    // out each time.
    std::vector<Bytef> block(std::size_t{1} << 16);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        row(y, pixels.data());
        raw[0] = 0;
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            raw[1 + 3 * x] = pixels[x].r;
            raw[2 + 3 * x] = pixels[x].g;
            raw[3 + 3 * x] = pixels[x].b;
        }
        z.next_in = raw.data();
        z.avail_in = static_cast<uInt>(raw.size());
        // Only the last row finishes the stream; earlier rows use Z_NO_FLUSH so deflate can match
        // across rows, which is why the result equals packing all rows at once.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int state = Z_OK;
        do {
            z.next_out = block.data();
            z.avail_out = static_cast<uInt>(block.size());
            state = deflate(&z, flush);
            if (state == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out.append(reinterpret_cast<const char*>(block.data()), block.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && state != Z_STREAM_END));
    }
    // The stream's state is freed whether or not packing succeeded.
    deflateEnd(&z);
    return ok;
}

} // namespace

std::string encodePng(int width, int height, const PixelRow& row,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      PngPacking packing) {
    // A picture with no rows or no columns has no valid IHDR, so nothing is produced.
    if (width <= 0 || height <= 0) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += '\x08';               // bits per channel
    header += '\x02';               // truecolour
    // Compression method 0, filter method 0 and interlace 0, each one byte.
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace
    chunk(png, "IHDR", header);
    // A tEXt chunk is the keyword, a zero byte, then the text.
    for (const auto& [key, text] : texts) chunk(png, "tEXt", key + '\0' + text);
    bool packed = false;
    chunk(png, "IDAT", [&](std::string& out) {
        packed = deflateRows(out, width, height, row,
                             packing == PngPacking::Smallest ? Z_BEST_COMPRESSION : Z_BEST_SPEED);
        return packed;
    });
    // A failed IDAT leaves a chunk without its length and CRC, so the whole file is dropped rather
    // than returned broken.
    if (!packed) return {};
    chunk(png, "IEND", "");
    return png;
}

std::string encodePng(const RgbImage& image,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      PngPacking packing) {
    // A pixel count that is not exactly width × height is refused, so the row callback never reads
    // past the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return {};
    const auto width = static_cast<std::size_t>(image.width);
    return encodePng(
        image.width, image.height,
        [&](int y, Rgb* out) {
            // Row y starts y × width pixels into the top-to-bottom, left-to-right pixel vector.
            const Rgb* from = image.pixels.data() + static_cast<std::size_t>(y) * width;
            std::copy(from, from + width, out);
        },
        texts, packing);
}

} // namespace tavo::cli
