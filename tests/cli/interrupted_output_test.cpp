// tavo-analyze ended by SIGINT, SIGTERM or SIGHUP while it writes its output: the temporary
// file beside the target goes with it, and the old target stays as it was. The program is
// caught at the very moment its temporary file exists: a file-system watch (fanotify) holds
// the opening of every file on a disk of the test's own until the test has sent the signal.
#include "cli_fixtures.h"
#include "files/save_fixtures.h"
#include "support/small_disk.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/fanotify.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Starts tavo-analyze with the ending signals at their defaults, whatever this process does
// with them; its output goes into files of dir.
pid_t start(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all{TAVO_ANALYZE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Lets every opening on the watched disk go ahead; at the first opening of a temporary file
// of the save writer, sends sig to pid first. Returns that file's name, or an empty text when
// the program ended without making one.
std::string signalAtTheTemporaryFile(int watch, pid_t pid, int sig) {
    const int child = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    std::string temp;
    while (temp.empty()) {
        std::array<pollfd, 2> waits{{{watch, POLLIN, 0}, {child, POLLIN, 0}}};
        if (::poll(waits.data(), child >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents == 0) break; // it ended
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0) break;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0) continue;
            char name[PATH_MAX] = {};
            const std::string link = "/proc/self/fd/" + std::to_string(event->fd);
            if (::readlink(link.c_str(), name, sizeof name - 1) > 0 && temp.empty()) {
                const std::string leaf = fs::path(name).filename().string();
                if (leaf.rfind(".tavo-", 0) == 0 && leaf.size() > 4 &&
                    leaf.compare(leaf.size() - 4, 4, ".tmp") == 0) {
                    temp = leaf;
                    ::kill(pid, sig);
                }
            }
            const fanotify_response allow{event->fd, FAN_ALLOW};
            const bool answered =
                ::write(watch, &allow, sizeof allow) == static_cast<ssize_t>(sizeof allow);
            if (!answered) ADD_FAILURE() << "the permission answer was refused: " << errno;
            ::close(event->fd);
        }
    }
    if (child >= 0) ::close(child);
    return temp;
}

TEST(InterruptedOutput, NoTemporaryFileRemainsAndTheOldTargetStays) {
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int sig : signals) {
        TempDir dir;
        SmallDisk disk(dir.path() / "disk", "64m");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a file system of its own needs root: "
                         << std::strerror(disk.error());
        // A long recording and a long frame: a large CSV to write.
        const std::string rec = stereoWave(dir, "long.wav", 1 << 18);
        const std::string target = disk.file("result.csv");
        const std::string old = "TAVO - Ver.1.3\xce\xb2\r\n//the earlier result\r\n";
        writeAll(target, old);

        const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
        if (watch < 0)
            GTEST_SKIP() << "holding file openings (fanotify) needs root: " << std::strerror(errno);
        ASSERT_EQ(::fanotify_mark(watch, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN_PERM, AT_FDCWD,
                                  disk.path().c_str()),
                  0)
            << std::strerror(errno);
        const pid_t pid = start(dir, {rec, "--mode", "TIME", "--method", "fft", "--n", "65536",
                                      "--average", "time", "--out", target});
        ASSERT_GT(pid, 0);
        const std::string temp = signalAtTheTemporaryFile(watch, pid, sig);
        ::close(watch); // later openings are no longer held
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        EXPECT_EQ(temp, ".tavo-" + std::to_string(pid) + "-0.tmp") << strsignal(sig);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << strsignal(sig) << ": status " << status << " " << slurp(dir.file("stderr.txt"));
        EXPECT_EQ(disk.entries(), std::vector<std::string>{"result.csv"}) << strsignal(sig);
        EXPECT_EQ(slurp(target), old) << strsignal(sig);
    }
}

} // namespace
} // namespace tavo::test
