// A file rewritten in place (it has a second name) by a program that is killed meanwhile: the
// next start puts the old content back under every name and leaves nothing behind, or, where
// the file has changed since, says where the old content is.
#include "files/old_content.h"
#include "files/save_target.h"
#include "files/unfinished_saves.h"
#include "save_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Numbered lines: a damaged file never equals it by chance.
std::string lines(int count, const char* word) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(word) + " " + std::to_string(i) + "\r\n";
    return text;
}

class InterruptedSave : public ::testing::Test {
  protected:
    TempDir folder;
    TempDir stateDir;
    StateFolder state{stateDir.path()};
    std::string target = folder.file("frame1.csv");
    std::string other = folder.file("frame1-link.csv");
    std::string old = lines(200000, "old");  // about 3 MB
    std::string text = lines(150000, "new"); // shorter, so a cut shows in the length too

    void SetUp() override {
        writeAll(target, old);
        fs::create_hard_link(target, other);
    }
    // Runs body in a child process and waits for it; true when SIGKILL ended it.
    static bool killedChild(const std::function<void()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::vector<std::string> journalEntries() const {
        std::vector<std::string> names;
        if (fs::exists(state.journal()))
            for (const auto& e : fs::directory_iterator(state.journal()))
                names.push_back(e.path().filename().string());
        return names;
    }
};

// The rewrite's own steps, each point ended by SIGKILL as a power cut or the kernel's memory
// killer would end it.
TEST_F(InterruptedSave, AKilledRewriteIsUndoneAtTheNextStart) {
    struct Case {
        const char* name;
        std::size_t written; // bytes of the new text on the disk when killed
        bool synced;         // whole, cut to length and synced
        bool damaged;        // the target differs from its old content after the kill
    };
    const Case cases[] = {
        {"old content copied, target untouched", 0, false, false},
        {"half of the new content written", text.size() / 2, false, true},
        {"new content synced, not yet finished", text.size(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(target, old);
        ASSERT_TRUE(killedChild([&] {
            const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
            struct stat st {};
            ::fstat(fd, &st);
            OldContent kept;
            if (fd < 0 || kept.keep(fd, st, target, unfinishedSavesFolder()) != 0) ::_exit(1);
            if (::pwrite(fd, text.data(), c.written, 0) != static_cast<ssize_t>(c.written))
                ::_exit(1);
            if (c.synced &&
                (::ftruncate(fd, static_cast<off_t>(text.size())) != 0 || ::fsync(fd) != 0))
                ::_exit(1);
            ::raise(SIGKILL);
        }));
        EXPECT_EQ(readAll(target) != old, c.damaged);
        ASSERT_EQ(journalEntries().size(), 1u);

        const std::vector<RecoveredSave> recovered = recoverUnfinishedSaves(state.journal());
        ASSERT_EQ(recovered.size(), 1u);
        EXPECT_EQ(recovered[0].outcome, RecoveredSave::Outcome::Restored);
        EXPECT_EQ(recovered[0].target, fs::canonical(target).string());
        EXPECT_NE(recoveredSaveText(recovered[0]).find("put back"), std::string::npos);
        EXPECT_TRUE(readAll(target) == old);
        EXPECT_TRUE(readAll(other) == old);
        EXPECT_EQ(folder.entries().size(), 2u) << "the copy is gone";
        EXPECT_TRUE(journalEntries().empty());
        // A second start finds nothing more to do.
        EXPECT_TRUE(recoverUnfinishedSaves(state.journal()).empty());
    }
}

// The whole writer, killed as soon as it is seen rewriting the target.
TEST_F(InterruptedSave, AWriterKilledWhileRewritingLeavesTheOldContent) {
    const std::string big = lines(3000000, "new"); // about 45 MB: long enough to be caught
    const pid_t pid = ::fork();
    if (pid == 0) {
        writeTarget(target, big, [](int) { return false; });
        ::_exit(0);
    }
    // The first bytes change when the rewrite begins.
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    char head[3] = {};
    for (int i = 0; i < 2000000; ++i) {
        if (::pread(fd, head, sizeof head, 0) == 3 && std::string(head, 3) == "new") break;
    }
    ::kill(pid, SIGKILL);
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) GTEST_SKIP() << "the writer finished before it could be killed";
    const std::string left = readAll(target);
    ASSERT_TRUE(left != old && left != big) << "killed mid-rewrite";

    const std::vector<RecoveredSave> recovered = recoverUnfinishedSaves(state.journal());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].outcome, RecoveredSave::Outcome::Restored);
    EXPECT_TRUE(readAll(target) == old);
    EXPECT_TRUE(readAll(other) == old);
    EXPECT_EQ(folder.entries().size(), 2u);
    EXPECT_TRUE(journalEntries().empty());
}

// What the next start does with a record: a file replaced since keeps its new content and the
// user learns where the old one is; a rewrite still running elsewhere is left alone; a record
// whose copy never came to be is dropped without a word.
TEST_F(InterruptedSave, WhatTheNextStartDoesWithARecord) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile; // done after the kill
        std::size_t told;
        RecoveredSave::Outcome outcome;
        bool copyStays;
    };
    const Case cases[] = {
        {"file replaced since",
         [&] {
             fs::remove(target);
             writeAll(target, "other\r\n");
         },
         1, RecoveredSave::Outcome::KeptAside, true},
        {"copy removed",
         [&] {
             for (const auto& e : fs::directory_iterator(folder.path()))
                 if (e.path().filename().string().find(".tavo-old-") != std::string::npos)
                     fs::remove(e.path());
         },
         0, RecoveredSave::Outcome::Restored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        fs::remove(other);
        writeAll(target, old);
        fs::create_hard_link(target, other);
        const std::string before = readAll(target);
        ASSERT_TRUE(killedChild([&] {
            const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
            struct stat st {};
            ::fstat(fd, &st);
            OldContent kept;
            if (fd < 0 || kept.keep(fd, st, target, unfinishedSavesFolder()) != 0) ::_exit(1);
            if (::pwrite(fd, text.data(), 100, 0) != 100) ::_exit(1);
            ::raise(SIGKILL);
        }));
        c.meanwhile();
        const std::string now = readAll(target);
        const std::vector<RecoveredSave> recovered = recoverUnfinishedSaves(state.journal());
        ASSERT_EQ(recovered.size(), c.told);
        EXPECT_EQ(readAll(target), now) << "the target is not touched";
        EXPECT_TRUE(journalEntries().empty());
        std::string copy;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename().string().find(".tavo-old-") != std::string::npos)
                copy = e.path().string();
        EXPECT_EQ(!copy.empty(), c.copyStays);
        if (c.told == 0) continue;
        EXPECT_EQ(recovered[0].outcome, c.outcome);
        EXPECT_EQ(recovered[0].kept, copy);
        EXPECT_TRUE(readAll(copy) == before);
        EXPECT_NE(recoveredSaveText(recovered[0]).find(copy), std::string::npos);
        fs::remove(copy);
    }

    // A rewrite whose program still runs holds its record: nothing is done to it.
    {
        const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        OldContent kept;
        ASSERT_EQ(kept.keep(fd, st, target, unfinishedSavesFolder()), 0);
        EXPECT_TRUE(recoverUnfinishedSaves(state.journal()).empty());
        EXPECT_EQ(journalEntries().size(), 1u);
        EXPECT_TRUE(fs::exists(kept.keptPath()));
        ::close(fd);
    }
    EXPECT_TRUE(journalEntries().empty());
}

} // namespace
} // namespace tavo::test
