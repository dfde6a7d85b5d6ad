// What saving does to the name it writes to: a plain file is replaced only where nothing but
// its content changes, otherwise rewritten in place; links, other names of the same file,
// owners and modes stay as they were; a folder, pipe or device is refused untouched.
#include "files/save_target.h"
#include "instrument/save_chooser.h"
#include "other_user.h"
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/small_disk.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

struct stat statOf(const std::string& path, bool follow = true) {
    struct stat st {};
    (follow ? ::stat : ::lstat)(path.c_str(), &st);
    return st;
}

class SaveTarget : public AnalyzerTest {
  protected:
    TempDir folder;
    TempDir stateDir;
    StateFolder state{stateDir.path()};
    std::string frame1 = folder.file("frame1.csv");

    void SetUp() override { fill(a); }
    // Values of 15 digits: a frame file of about 5 kB.
    static void fill(Analyzer& x) {
        for (int i = 0; i < x.npoint; ++i) x.wave(i, 0) = std::sin(i) / 3;
    }
    // The frame file as the writer makes it, for comparing.
    std::string expectedText() {
        Bench other;
        fill(other.a);
        other.a.outfile[0] = folder.file("reference.csv");
        other.a.saveframe(0);
        const std::string text = readAll(other.a.outfile[0]);
        fs::remove(other.a.outfile[0]);
        return text;
    }
    // Saves Frame1 to name, answering Yes to the overwrite question and Cancel to an error.
    void save(const std::string& name) {
        a.outfile[0] = name;
        host.answers = {MessageAnswer::Yes};
        host.defaultAnswer = MessageAnswer::Cancel;
        a.saveframe(0);
    }
    std::vector<std::string> errorMessages() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages)
            if (m.buttons == MessageButtons::RetryCancel) out.push_back(m.text);
        return out;
    }
    bool asked() const {
        for (const auto& m : host.messages)
            if (m.buttons == MessageButtons::YesNo) return true;
        return false;
    }
};

TEST_F(SaveTarget, NotAPlainFileIsRefusedUntouchedWithoutTheQuestion) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        mode_t type;
    };
    const Case cases[] = {
        {"folder",
         [&] {
             fs::create_directory(folder.file("dir.csv"));
             return folder.file("dir.csv");
         },
         S_IFDIR},
        {"pipe",
         [&] {
             ::mkfifo(folder.file("pipe.csv").c_str(), 0666);
             return folder.file("pipe.csv");
         },
         S_IFIFO},
        {"link to a device",
         [&] {
             fs::create_symlink("/dev/null", folder.file("null.csv"));
             return folder.file("null.csv");
         },
         S_IFCHR},
        {"link to a folder",
         [&] {
             fs::create_directory(folder.file("real_dir"));
             fs::create_symlink(folder.file("real_dir"), folder.file("dirlink.csv"));
             return folder.file("dirlink.csv");
         },
         S_IFDIR},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        const std::string name = c.make();
        a.outfile[0] = name;
        host.defaultAnswer = MessageAnswer::Cancel;
        a.saveframe(0);
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, "Error 75") << c.name;
        EXPECT_EQ(host.messages[0].title, "ファイル名を付けて保存");
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::RetryCancel);
        EXPECT_EQ(statOf(name).st_mode & S_IFMT, c.type) << c.name;
    }
    // Nothing else appeared beside them (no temporary files).
    EXPECT_EQ(folder.entries().size(), 5u);
}

// The writer itself refuses a pipe that takes the name between the check and the write, and
// never waits for a reader of it.
TEST_F(SaveTarget, TheWriterNeverBlocksOnAPipe) {
    const std::string pipe = folder.file("late_pipe.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    std::vector<int> codes;
    EXPECT_FALSE(writeTarget(pipe, "text\r\n", [&](int code) {
        codes.push_back(code);
        return false;
    }));
    EXPECT_EQ(codes, std::vector<int>{75});
    EXPECT_TRUE(S_ISFIFO(statOf(pipe).st_mode));
}

TEST_F(SaveTarget, LinksKeepPointingAndOtherNamesSeeTheNewContent) {
    const std::string expected = expectedText();
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string target;  // the name saved to
        std::string content; // where the content must show (all of them)
        std::vector<std::string> also;
        bool question;
    };
    const std::string real = folder.file("real.csv");
    const std::string link = folder.file("link.csv");
    const std::string hard = folder.file("hard.csv");
    const std::string other = folder.file("other.csv");
    const std::string dangling = folder.file("dangling.csv");
    const std::string missing = folder.file("made_through_link.csv");
    const Case cases[] = {
        {"link to a file",
         [&] {
             writeAll(real, "old\r\n");
             fs::create_symlink(real, link);
         },
         link,
         real,
         {},
         true},
        {"second name of a file",
         [&] {
             writeAll(hard, "old\r\n");
             fs::create_hard_link(hard, other);
         },
         hard,
         other,
         {hard},
         true},
        {"link to nothing",
         [&] { fs::create_symlink(missing, dangling); },
         dangling,
         missing,
         {},
         false},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        c.make();
        save(c.target);
        EXPECT_TRUE(errorMessages().empty()) << c.name;
        EXPECT_EQ(asked(), c.question) << c.name;
        EXPECT_EQ(readAll(c.content), expected) << c.name;
        for (const auto& name : c.also) EXPECT_EQ(readAll(name), expected) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(statOf(hard).st_nlink, 2u);
    EXPECT_EQ(statOf(hard).st_ino, statOf(other).st_ino);
}

TEST_F(SaveTarget, OwnerGroupAndModeStay) {
    const std::string expected = expectedText();
    struct Case {
        const char* name;
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    const Case cases[] = {
        {"own file, private", ::geteuid(), ::getegid(), 0600},
        {"own file, shared", ::geteuid(), ::getegid(), 0664},
        {"another user's file", 12345, 23456, 0640},
    };
    for (const Case& c : cases) {
        if (c.uid != ::geteuid() && ::geteuid() != 0) continue; // only root can set it up
        host.messages.clear();
        const std::string name = folder.file(std::string(c.name) + ".csv");
        writeAll(name, "old\r\n");
        ASSERT_EQ(::chown(name.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(name.c_str(), c.mode), 0);
        save(name);
        EXPECT_TRUE(errorMessages().empty()) << c.name;
        EXPECT_EQ(readAll(name), expected) << c.name;
        const struct stat st = statOf(name);
        EXPECT_EQ(st.st_uid, c.uid) << c.name;
        EXPECT_EQ(st.st_gid, c.gid) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    }
    // A new file gets the mode any new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    save(frame1);
    EXPECT_EQ(statOf(frame1).st_mode & 07777, 0666 & ~mask);
}

// As an ordinary user: a file one may write in a folder one may not write to is rewritten in
// place; one owned by somebody else in a shared folder keeps its owner; a file one may not
// write is refused with its number and left as it was.
TEST_F(SaveTarget, WhatAnOrdinaryUserMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "setting up files of other owners needs root";
    const std::string expected = expectedText();
    const std::string locked = folder.file("locked");
    const std::string shared = folder.file("shared");
    fs::create_directory(locked);
    fs::create_directory(shared);
    ::chmod(locked.c_str(), 0755);
    ::chmod(shared.c_str(), 01777 & ~01000);
    struct Case {
        const char* name;
        std::string path;
        mode_t mode;
        std::string message; // empty: written
    };
    const Case cases[] = {
        {"writable file in a locked folder", locked + "/a.csv", 0666, ""},
        {"root's writable file in a shared folder", shared + "/b.csv", 0666, ""},
        {"read-only file", shared + "/c.csv", 0644, "Error 70"},
        {"new file in a locked folder", locked + "/new.csv", 0, "Error 70"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        if (c.mode != 0) {
            writeAll(c.path, "old\r\n");
            ::chmod(c.path.c_str(), c.mode);
        }
        {
            OtherUser user;
            ASSERT_TRUE(OtherUser::bound());
            host.answers = {MessageAnswer::Yes};
            host.defaultAnswer = MessageAnswer::Cancel;
            a.outfile[0] = c.path;
            a.saveframe(0);
        }
        if (c.message.empty()) {
            EXPECT_TRUE(errorMessages().empty()) << c.name;
            EXPECT_EQ(readAll(c.path), expected) << c.name;
            EXPECT_EQ(statOf(c.path).st_uid, 0u) << c.name;
            EXPECT_EQ(statOf(c.path).st_mode & 07777, c.mode) << c.name;
        } else {
            EXPECT_EQ(errorMessages(), std::vector<std::string>{c.message}) << c.name;
            if (c.mode != 0)
                EXPECT_EQ(readAll(c.path), "old\r\n") << c.name;
            else
                EXPECT_FALSE(fs::exists(c.path)) << c.name;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
}

// A nearly full disk: the new file does not fit beside the old one, but it fits in the old
// one's place, so the old file is rewritten in place; when it would not fit even there, the
// old file stays whole and the message says the disk is full.
TEST_F(SaveTarget, ANearlyFullDisk) {
    SmallDisk disk(folder.path() / "disk", "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror(disk.error());
    const std::string expected = expectedText();
    ASSERT_GT(expected.size(), 4096u); // more than the one free page below
    const std::string name = (folder.path() / "disk" / "frame.csv").string();
    const std::string old(60 * 1024, 'o');
    writeAll(name, old);
    ASSERT_EQ(statOf(name).st_size, static_cast<off_t>(old.size()));
    const ino_t inode = statOf(name).st_ino;
    save(name);
    EXPECT_TRUE(errorMessages().empty());
    EXPECT_EQ(readAll(name), expected);
    EXPECT_EQ(statOf(name).st_ino, inode); // the same file, rewritten

    // Now the old file is small and the rest of the disk full.
    host.messages.clear();
    writeAll(name, "old\r\n");
    const std::string filler = (folder.path() / "disk" / "filler").string();
    writeAll(filler, std::string(60 * 1024, 'f'));
    ASSERT_EQ(statOf(filler).st_size, 60 * 1024);
    save(name);
    EXPECT_EQ(errorMessages(), std::vector<std::string>{"Error 61"});
    EXPECT_EQ(readAll(name), "old\r\n");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder.path() / "disk"), fs::directory_iterator()), 2);
}

// One failure, one number, whether reading or saving.
TEST_F(SaveTarget, ReadingAndSavingGiveTheSameNumbers) {
    fs::create_directory(folder.file("folder.csv"));
    struct Case {
        std::string path;
        int code;
    };
    const Case cases[] = {
        {folder.file("no_such_folder/x.csv"), 76},
        {folder.file("folder.csv"), 75},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        a.inslot = 0;
        a.infile[0] = c.path;
        EXPECT_EQ(a.readtext(), 1);
        host.defaultAnswer = MessageAnswer::Cancel;
        a.outfile[0] = c.path;
        a.saveframe(0);
        ASSERT_EQ(host.messages.size(), 2u) << c.path;
        EXPECT_EQ(host.messages[0].text, c.path + "\nError " + std::to_string(c.code));
        EXPECT_EQ(host.messages[1].text, "Error " + std::to_string(c.code));
    }
}

} // namespace
} // namespace tavo::test
