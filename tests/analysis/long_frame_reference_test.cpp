// Long frames against an independent computation: the analyzer analyzes four noisy frames at
// N = 4096 and 65536 (FFT method, Hann window, power spectra averaged), writes its raw frames
// and every quantity the screens show, and numpy recomputes them from the frames
// (long_frame_reference.py beside this file), within 1e-9 of full scale.
#include "analysis/spectral_support.h"
#include "support/analyzer_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Writes raw doubles in the machine's byte order, one name.bin file per quantity. If the write
// fails, ASSERT_TRUE ends only this helper, not the calling test.
void dump(const fs::path& dir, const std::string& name, const double* x, std::size_t n) {
    std::ofstream out(dir / (name + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(x), static_cast<std::streamsize>(n * sizeof(double)));
    ASSERT_TRUE(out.good()) << name;
}

class LongFrameReference : public ::testing::TestWithParam<int> {};

TEST_P(LongFrameReference, EveryQuantityEqualsNumpy) {
    const int n = GetParam();
    const auto points = static_cast<std::size_t>(n);
    // Line count for the frame: 100·4096/256 + 1 = 1601 lines, and 25601 at N = 65536.
    const auto lines = static_cast<std::size_t>(100 * n / 256 + 1);
    const fs::path dir = fs::path(testing::TempDir()) / ("tavo_long_" + std::to_string(n));
    fs::create_directories(dir);

    Bench bench;
    Analyzer& a = bench.a;
    a.setframelength(n);
    // Both lengths must count as long frames before the run goes on.
    ASSERT_TRUE(a.longframe());
    a.cmdwin_click(1);
    a.cmdavgmode_click(1);
    a.panel.hsavg.setValue(4);
    a.cmdavgon_click();
    a.cmdstart_click();
    std::mt19937 rng(11);
    std::normal_distribution<double> g(0, 0.3);
    std::vector<double> frames;
    for (int f = 0; f < 4; ++f) {
        // Three extra noise samples keep both indexings in range. ChA takes x[i + 3] plus the
        // sine; ChB takes half of x[i + 3], a quarter of x[i + 1] and fresh noise, so it is
        // related to ChA but partly independent.
        std::vector<double> x(points + 3);
        for (double& v : x) v = g(rng);
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            a.wave(i, 0) = x[u + 3] + 0.7 * sineAt(i, 1000, n);
            a.wave(i, 1) = 0.5 * x[u + 3] + 0.25 * x[u + 1] + 0.1 * g(rng);
        }
        // Each frame is stored as n ChA samples followed by n ChB samples, 8n values in all,
        // before it is analyzed.
        frames.insert(frames.end(), a.wave.column(0), a.wave.column(0) + n);
        frames.insert(frames.end(), a.wave.column(1), a.wave.column(1) + n);
        a.analyseframe();
    }
    // All four frames must have entered the average.
    ASSERT_EQ(a.avgcount, 4);
    const double meta[] = {static_cast<double>(n), 4};
    dump(dir, "meta", meta, 2);
    dump(dir, "frames", frames.data(), frames.size());
    dump(dir, "pwrsp_a", a.pwrsp.column(0), lines);
    dump(dir, "pwrsp_b", a.pwrsp.column(1), lines);
    dump(dir, "crsre", a.crsre.data(), lines);
    dump(dir, "crsim", a.crsim.data(), lines);
    dump(dir, "specre_a", a.specre.column(0), lines);
    dump(dir, "specim_a", a.specim.column(0), lines);
    // The transfer function and coherence as the screens form them from the spectra.
    std::vector<double> xre(lines), xim(lines), coh(lines);
    for (std::size_t k = 0; k < lines; ++k) {
        const int j = static_cast<int>(k);
        // Line by line, the transfer function is the cross spectrum over ChA's power, and the
        // coherence is |cross|² over the product of both powers.
        xre[k] = a.crsre(j) / a.pwrsp(j, 0);
        xim[k] = a.crsim(j) / a.pwrsp(j, 0);
        coh[k] =
            (a.crsre(j) * a.crsre(j) + a.crsim(j) * a.crsim(j)) / (a.pwrsp(j, 0) * a.pwrsp(j, 1));
    }
    dump(dir, "xfer_re", xre.data(), lines);
    dump(dir, "xfer_im", xim.data(), lines);
    dump(dir, "coh", coh.data(), lines);
    const char* corrNames[] = {"corr_a", "corr_b", "corr_cross"};
    for (int c = 0; c < 3; ++c) {
        // Each correlation button followed by a redraw fills corrbuf column c, and n + 1 values of
        // it are written out.
        a.cmdcorr_click(c);
        a.drawscreens();
        dump(dir, corrNames[c], a.corrbuf.column(c), points + 1);
    }
    // The SPEC rebuild on display channel 0 writes ChA's frame, and XFER then writes ChB. Each is
    // dumped right after its own rebuild.
    a.cmdspec_click(0);
    a.cmdifft_click();
    dump(dir, "ifft_spec_a", a.wave.column(0), points);
    a.cmdxfer_click();
    a.cmdifft_click();
    dump(dir, "ifft_xfer", a.wave.column(1), points);

    // stderr is merged into the pipe so the script's messages reach the failure text.
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/analysis/long_frame_reference.py " + dir.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) said += buf;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << said;
    // Besides exiting with 0, the script's output must mention ifft_xfer, the last quantity
    // written.
    EXPECT_NE(said.find("ifft_xfer"), std::string::npos) << said;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongFrameReference, ::testing::Values(4096, 65536));

} // namespace
} // namespace tavo::test
