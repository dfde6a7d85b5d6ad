// tavo-analyze writing its CSV or PNG over a file with a second name on a full disk (the new
// content needs more room than the old file has): exit 4 with the number, and the old file
// keeps every byte under both names.
#include "cli_fixtures.h"
#include "files/save_fixtures.h"
#include "support/small_disk.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "TAVO - Ver.1.3\xce\xb2\r\n//f[Hz]\r\n31.25\r\n//K[line]\r\n//100\r\n"
                         "PWR SP ChA_MAG[V^2]\r\n0.5\r\n";

TEST(FullDiskOutput, TheOldFileStaysWholeUnderBothNames) {
    struct Case {
        const char* option;
        const char* name;
    };
    const Case cases[] = {{"--out", "result.csv"}, {"--png", "screen.png"}};
    for (const Case& c : cases) {
        TempDir dir;
        SmallDisk disk(dir.path() / "disk", "64k");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a small file system needs root: "
                         << std::strerror(disk.error());
        const std::string rec = stereoWave(dir, "rec.wav", 4096);
        const std::string target = disk.file(c.name);
        const std::string other = disk.file("second-name");
        writeAll(target, kOld);
        fs::create_hard_link(target, other);
        disk.fill();

        const std::string out =
            std::string(c.option) == "--out"
                ? "--out " + quoted(target)
                : "--out " + quoted(dir.file("fine.csv")) + " --png " + quoted(target);
        const ProgramRun r = analyze(dir, quoted(rec) + " --mode SPEC --n 1024 " + out);
        EXPECT_EQ(r.code, 4) << c.option << r.err;
        EXPECT_NE(r.err.find("tavo-analyze: " + target + ": Error 61 (disk full)"),
                  std::string::npos)
            << c.option << r.err;
        for (const std::string& name : {target, other}) {
            const std::string now = slurp(name);
            EXPECT_TRUE(now == kOld) << c.option << ": " << name << " holds " << now.size()
                                     << " bytes, not the old " << kOld.size();
        }
        std::vector<std::string> expected{c.name, "filler", "second-name"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(disk.entries(), expected) << c.option;
    }
}

} // namespace
} // namespace tavo::test
