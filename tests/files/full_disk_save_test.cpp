// SAVE on a full disk where the old file has to be rewritten in place (it has a second name,
// extended attributes, or stands in a folder where no temporary file can be made): the
// failure is reported and the old file keeps every byte under every name.
#include "other_user.h"
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/small_disk.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// The head and first values of an earlier frame file: what the user must not lose.
const std::string kOldFile = "TAVO - Ver.1.3\xce\xb2\r\n//sampling[Hz]\r\n1000\r\n//N[point]\r\n"
                             "//256\r\nTIME ChA_REAL[V]\r\n0.125\r\n-0.25\r\n";

class FullDiskSave : public AnalyzerTest {
  protected:
    TempDir folder;
    TempDir stateDir;
    StateFolder state{stateDir.path()};

    void SetUp() override {
        for (int i = 0; i < a.npoint; ++i) a.wave(i, 0) = std::sin(i) / 3;
    }
    // Saves Frame1 to name, answering Yes to the overwrite question and Cancel to an error;
    // returns the error messages shown.
    std::vector<std::string> save(const std::string& name) {
        host.messages.clear();
        a.outfile[0] = name;
        host.answers = {MessageAnswer::Yes};
        host.defaultAnswer = MessageAnswer::Cancel;
        a.saveframe(0);
        std::vector<std::string> errors;
        for (const auto& m : host.messages)
            if (m.buttons == MessageButtons::RetryCancel) errors.push_back(m.text);
        return errors;
    }
};

TEST_F(FullDiskSave, TheOldFileStaysWholeUnderEveryName) {
    struct Case {
        const char* name;
        // Makes the old file at path in the disk's folder; returns its other names, or false
        // when this file system cannot hold what the case needs.
        std::function<bool(const std::string& path, std::vector<std::string>& others)> make;
        bool asOtherUser;
    };
    const Case cases[] = {
        {"second name",
         [](const std::string& path, std::vector<std::string>& others) {
             writeAll(path, kOldFile);
             others.push_back(path + ".link");
             fs::create_hard_link(path, others.back());
             return true;
         },
         false},
        {"extended attribute",
         [](const std::string& path, std::vector<std::string>&) {
             writeAll(path, kOldFile);
             return ::setxattr(path.c_str(), "user.origin", "bench", 5, 0) == 0;
         },
         false},
        {"folder where only the file may be written",
         [](const std::string& path, std::vector<std::string>&) {
             writeAll(path, kOldFile);
             ::chmod(path.c_str(), 0666);
             ::chmod(fs::path(path).parent_path().c_str(), 0755);
             return true;
         },
         true},
    };
    for (const Case& c : cases) {
        SmallDisk disk(folder.path() / "disk", "64k");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a small file system needs root: "
                         << std::strerror(disk.error());
        fs::create_directory(disk.file("frames"));
        const std::string target = disk.file("frames/frame1.csv");
        std::vector<std::string> others;
        if (!c.make(target, others)) {
            std::printf("[ note     ] %s: not possible on this file system\n", c.name);
            continue;
        }
        others.push_back(target);
        disk.fill();
        std::vector<std::string> errors;
        if (c.asOtherUser) {
            OtherUser user;
            ASSERT_TRUE(OtherUser::bound());
            errors = save(target);
        } else {
            errors = save(target);
        }
        EXPECT_EQ(errors, std::vector<std::string>{"Error 61"}) << c.name;
        for (const std::string& name : others) {
            const std::string now = readAll(name);
            EXPECT_TRUE(now == kOldFile) << c.name << ": " << name << " holds " << now.size()
                                         << " bytes, not the old " << kOldFile.size();
        }
        EXPECT_EQ(
            std::distance(fs::directory_iterator(disk.file("frames")), fs::directory_iterator()),
            static_cast<long>(others.size()))
            << c.name << ": nothing beside the old file";

        // With room again the same save goes through, in place: every name shows it.
        fs::remove(disk.file("filler"));
        if (c.asOtherUser) {
            OtherUser user;
            errors = save(target);
        } else {
            errors = save(target);
        }
        EXPECT_TRUE(errors.empty()) << c.name;
        const std::string saved = readAll(target);
        EXPECT_NE(saved, kOldFile) << c.name;
        EXPECT_EQ(saved.rfind("TAVO - Ver.1.3", 0), 0u) << c.name;
        for (const std::string& name : others) EXPECT_EQ(readAll(name), saved) << c.name;
    }
}

// A large old file is copied beside itself while it is rewritten; nothing of that copy or of
// its record remains.
TEST_F(FullDiskSave, ALargeOldFileWithTwoNames) {
    SmallDisk disk(folder.path() / "disk", "48m");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror(disk.error());
    const std::string target = disk.file("big.csv");
    const std::string other = disk.file("big.link");
    writeAll(target, std::string((std::size_t{16} << 20) + 4096, 'o'));
    fs::create_hard_link(target, other);
    EXPECT_TRUE(save(target).empty());
    const std::string saved = readAll(target);
    EXPECT_EQ(saved.rfind("TAVO - Ver.1.3", 0), 0u);
    EXPECT_LT(saved.size(), 100000u);
    EXPECT_EQ(readAll(other), saved);
    EXPECT_EQ(disk.entries(), (std::vector<std::string>{"big.csv", "big.link"}));
    EXPECT_TRUE(!fs::exists(state.journal()) || fs::is_empty(state.journal()));
}

} // namespace
} // namespace tavo::test
