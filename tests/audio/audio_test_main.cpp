// The sound tests run against a private PulseAudio server that lives as long as this
// process (it is stopped on every way out of main, and leaves by itself when the process
// dies). A test that needs a different server state runs a child of this program.
#include "audio_fixture.h"

#include "audio/pulse_connection.h"

#include <QApplication>
#include <clocale>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

namespace tavo::test {

namespace {
PulseServer* theServer = nullptr;
} // namespace

PulseServer* server() {
    return theServer;
}

bool childScenario(const char* name) {
    const char* child = std::getenv("TAVO_AUDIO_CHILD");
    return child && std::strcmp(child, name) == 0;
}

int runAudioTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A pipe whose server has gone fails the test's writer with an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strstr(argv[i], "gtest_list_tests");
    // The server must be there before the first sound client of the process starts.
    std::unique_ptr<PulseServer> owned;
    if (childScenario("noserver") || listing) {
        useNoServer();
        setenv("XDG_CONFIG_HOME", "/nonexistent/tavo-test-config", 1);
    } else if (childScenario("stopped")) {
        // The parent's server, which the parent feeds while this process stands still.
    } else {
        owned = std::make_unique<PulseServer>();
        // Remembered choices go into the server's directory, never the user's settings.
        setenv("XDG_CONFIG_HOME", (owned->dir() + "/config").c_str(), 1);
    }
    theServer = owned.get();
    // The server leaves a few seconds after its last client; between streams (while a child
    // runs on a server of its own, say) this connection is that client.
    std::unique_ptr<audio::PulseConnection> keepAlive;
    if (owned && owned->running()) {
        keepAlive = std::make_unique<audio::PulseConnection>();
        keepAlive->connect();
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    theServer = nullptr;
    return result;
}

} // namespace tavo::test

int main(int argc, char** argv) {
    return tavo::test::runAudioTests(argc, argv);
}
