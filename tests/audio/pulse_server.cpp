/*
 * Runs a private PulseAudio daemon from a fresh temporary directory by shelling out to pulseaudio
 * and pactl, with each command prefixed by environment settings that point at that directory. The
 * constructor creates the directory, points this process's environment at it and calls start(),
 * which launches the daemon with its pipe devices and polls until pactl answers; running_ records
 * the outcome. kill() stops the daemon and waits for its socket to vanish, and restart()
 * relaunches only a stopped server. An empty dir_ means mkdtemp failed: kill, restart and
 * unloadSource then do nothing or return false.
 */
#include "pulse_server.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace tavo::test {

namespace {

int shell(const std::string& command) {
    return std::system(command.c_str());
}

} // namespace

PulseServer::PulseServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-pulse-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure dir_ stays empty and start() is never
    // called.
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    chmod(dir_.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    // Without this, a PULSE_SERVER inherited from the caller's environment would take precedence
    // over the private runtime directory.
    unsetenv("PULSE_SERVER");
    start();
}

std::string PulseServer::env() const {
    return "XDG_RUNTIME_DIR='" + dir_ + "' HOME='" + dir_ + "' ";
}

bool PulseServer::start() {
    // The server leaves by itself a few seconds after its last client: a test process that
    // dies without stopping it does not leave it behind.
    const std::string env = this->env();
    const std::string start = env +
                              "pulseaudio --daemonize=yes --exit-idle-time=5 -n --use-pid-file=yes "
                              "--load=\"module-native-protocol-unix auth-anonymous=1\" "
                              "--load=\"module-pipe-source source_name=tavo_in file=" +
                              inFifo() +
                              " format=s16le rate=48000 channels=2\" "
                              "--load=\"module-pipe-source source_name=tavo_mono file=" +
                              dir_ +
                              "/mono.fifo format=s16le rate=44100 channels=1\" "
                              "--load=\"module-pipe-sink sink_name=tavo_out file=" +
                              outFifo() +
                              " format=s16le rate=48000 channels=2\" "
                              "--log-target=file:" +
                              dir_ + "/server.log >/dev/null 2>&1";
    if (shell(start) != 0) return false;
    // Ready when the socket answers.
    for (int i = 0; i < 100 && !running_; ++i) {
        running_ = shell(env + "pactl info >/dev/null 2>&1") == 0;
        if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (running_) shell(env + "pactl set-default-source tavo_in >/dev/null 2>&1");
    return running_;
}

bool PulseServer::restart() {
    if (dir_.empty() || running_) return running_;
    return start();
}

bool PulseServer::unloadSource() {
    // The inner pactl finds the module's index by its argument text; the trailing space keeps
    // other names that begin with tavo_in from matching. With no match, unload-module gets no
    // index and fails, so the result is false.
    return !dir_.empty() &&
           shell(env() + "pactl unload-module $(" + env() +
                 "pactl list short modules | grep 'source_name=tavo_in ' | cut -f1) "
                 ">/dev/null 2>&1") == 0;
}

void PulseServer::kill() {
    if (dir_.empty()) return;
    shell("XDG_RUNTIME_DIR='" + dir_ + "' HOME='" + dir_ + "' pulseaudio --kill >/dev/null 2>&1");
    // Wait until the socket is gone, so clients see the server as dead.
    for (int i = 0; i < 100; ++i) {
        if (shell("XDG_RUNTIME_DIR='" + dir_ + "' HOME='" + dir_ +
                  "' pactl info >/dev/null 2>&1") != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    running_ = false;
}

PulseServer::~PulseServer() {
    kill();
    if (!dir_.empty()) {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }
}

void useNoServer() {
    setenv("PULSE_SERVER", "unix:/nonexistent/tavo-no-server", 1);
    // Nothing may start a server on the program's behalf either.
    setenv("PULSE_CLIENTCONFIG", "/dev/null", 1);
}

} // namespace tavo::test
