// --png writes the picture the window draws on its lower screen for the same frame, pixel for
// pixel, with the labels around the screen as text chunks.
#include "cli/screen_picture.h"
#include "cli_fixtures.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <zlib.h>

namespace tavo::test {
namespace {

// Holds width and height from IHDR, the pixels row by row from the top, and the tEXt entries keyed
// by keyword.
struct DecodedPng {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::map<std::string, std::string> texts;
};

// Reads four bytes as a big-endian number; bytes 00 00 04 B0 give 1200.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Reads the 8-bit RGB, unfiltered, non-interlaced PNGs the program writes, checking every CRC.
bool decode(const std::string& png, DecodedPng& out) {
    // Every PNG starts with these eight signature bytes; anything else fails at once.
    if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
    std::string packed;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so a chunk needs at
    // least 12 bytes, and the loop ends when fewer remain.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 8, length);
        // The CRC covers the type and the data but not the length, hence this span.
        const std::string typed = png.substr(at + 4, 4 + length);
        if (crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                  static_cast<uInt>(typed.size())) != be32(png, at + 8 + length))
            return false;
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(body, 0));
            out.height = static_cast<int>(be32(body, 4));
            // Byte 8 is the bit depth, byte 9 the colour type (2 is RGB) and byte 12 the interlace
            // method; any other layout is refused.
            if (body[8] != 8 || body[9] != 2 || body[12] != 0) return false;
        } else if (type == "tEXt") {
            const std::size_t zero = body.find('\0');
            // The keyword ends at the first zero byte and the text follows; a repeated keyword
            // keeps the later text.
            out.texts[body.substr(0, zero)] = body.substr(zero + 1);
        } else if (type == "IDAT") {
            // The data of all IDAT chunks, joined, forms one zlib stream.
            packed += body;
        }
        at += 12 + length;
    }
    // Each row is one filter byte followed by 3 bytes per pixel; a width of 1200 gives 3601 bytes
    // per row.
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(out.width);
    std::string raw(row * static_cast<std::size_t>(out.height), '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    // The stream must inflate to exactly height rows; too little or too much data fails the
    // decode.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size())
        return false;
    for (int y = 0; y < out.height; ++y) {
        const char* p = raw.data() + static_cast<std::size_t>(y) * row;
        // Only filter type 0 (none) is accepted, so the bytes that follow are the pixels
        // themselves.
        if (p[0] != 0) return false;
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back({static_cast<std::uint8_t>(p[1 + 3 * x]),
                                  static_cast<std::uint8_t>(p[2 + 3 * x]),
                                  static_cast<std::uint8_t>(p[3 + 3 * x])});
    }
    return true;
}

// The command-line mode and its options, paired with a function that makes the same choices
// through the window's buttons.
struct PictureCase {
    const char* mode;
    const char* args;
    void (*press)(Analyzer&);
    int frames = 1; // analyzed one after another from point 300
};

class PngPicture : public AnalyzerTest, public ::testing::WithParamInterface<PictureCase> {
  protected:
    KeepCwd keepCwd; // the dialog's OK moves the program into the folder its list shows
    TempDir dir;
};

TEST_P(PngPicture, SameAsTheWindowsScreen) {
    const PictureCase& c = GetParam();
    const std::string recording = stereoWave(dir, "rec.wav", 3000, 48000);
    // Gives the window's lower screen the same pixel scale the command line draws at, so the two
    // images can be compared pixel by pixel.
    bench.lower.setPixelSize(cli::kPictureUnitsPerPixel);
    // Answers the file dialog opened by cmd_Source_click with the recording, as a user would.
    host.onChooseInput = [&](FileChooser& chooser) {
        chooser.optwave_click();
        chooser.txtFileName_change(2, recording);
        chooser.cmdOK_click();
    };
    a.cmd_Source_click();
    a.cmdPup_click(); // N = 512
    a.cmdwin_click(1);
    c.press(a);
    // Steps the slider one frame of 512 points at a time from 300; four frames give 300, 812, 1324
    // and 1836, matching --start 300 --frames 4.
    for (int f = 0; f < c.frames; ++f) a.panel.hsadress.setValue(300 + 512 * f);

    const std::string png = dir.file("screen.png");
    const ProgramRun r =
        analyze(dir, quoted(recording) + " --n 512 --window HANI --start 300 " + "--frames " +
                         std::to_string(c.frames) + " " + c.args + " --png " + quoted(png) +
                         " --out " + quoted(dir.file("x.csv")));
    ASSERT_EQ(r.code, 0) << r.err;
    DecodedPng decoded;
    ASSERT_TRUE(decode(slurp(png), decoded));
    // The expected image is read from the window's lower surface after the button presses.
    const cli::RgbImage expected = cli::surfaceImage(bench.lower);
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    EXPECT_GT(decoded.width, 1000);
    EXPECT_TRUE(decoded.pixels == expected.pixels);
    // Something besides the background was drawn.
    EXPECT_NE(std::count(decoded.pixels.begin(), decoded.pixels.end(), colours::cyan), 0);
    // The captions of the labels around the window's screen must equal the PNG's text entries.
    EXPECT_EQ(decoded.texts["Title"], a.panel.lblmode[0].caption);
    EXPECT_EQ(decoded.texts["Top"], a.panel.lblpv[0].caption);
    EXPECT_EQ(decoded.texts["Right"], a.panel.lblf[0].caption);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PngPicture,
    ::testing::Values(
        PictureCase{"XFER", "--mode XFER --average none", [](Analyzer& a) { a.cmdxfer_click(); }},
        PictureCase{"TIME", "--mode TIME --average none", [](Analyzer& a) { a.cmdtime_click(0); }},
        PictureCase{"NYQ", "--mode NYQ --average none", [](Analyzer& a) { a.cmdnyq_click(); }},
        PictureCase{"CORR", "--mode CORR --channel cross --method fft --average none",
                    [](Analyzer& a) { a.cmdcorr_click(2); }},
        // Four frames of unrelated channels averaged: the coherence falls below 1, and the lines
        // under 0.5 are not drawn.
        PictureCase{"XFER blanked", "--mode XFER --average pwr --coherence-blanking 0.5",
                    [](Analyzer& a) {
                        // Sets power averaging and coherence blanking at 0.5 in the window,
                        // matching --average pwr --coherence-blanking 0.5.
                        a.cmdavgmode_click(1);
                        a.panel.hsavg.setValue(16);
                        a.cmdavgon_click();
                        a.cmdstart_click();
                        a.cmdxfer_click();
                        a.setcohblank(0.5);
                    },
                    4}));

} // namespace
} // namespace tavo::test
