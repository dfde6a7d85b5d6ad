// Faults of the sound system never end the instrument. Each scenario runs in a child of
// this program, since the sound client of a process keeps the server it first met.
#include "audio_fixture.h"

#include "ui/main_window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace tavo::test {
namespace {

// Runs this program's test named scenario in a child process; its exit code.
int runChild(const char* env, const char* filter) {
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TAVO_AUDIO_CHILD", env);
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=") + filter, "--gtest_also_run_disabled_tests"});
    if (!child.waitForFinished(60000)) {
        child.kill();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

TEST(LiveFaults, ServerKilledMidRun) {
    EXPECT_EQ(runChild("killed", "LiveFaultChild.ServerKilledMidRun"), 0);
}

TEST(LiveFaults, NoServerAtStart) {
    EXPECT_EQ(runChild("noserver", "LiveFaultChild.NoServerAtStart"), 0);
}

class LiveFaultChild : public ::testing::Test {};

TEST_F(LiveFaultChild, ServerKilledMidRun) {
    if (!childScenario("killed")) GTEST_SKIP() << "runs as a child of LiveFaults";
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::FrmMain frm{1.5};
    Analyzer& a = frm.analyzer();
    ui::LiveControl live{frm};
    FifoWriter writer(server()->inFifo());
    FifoReader reader(server()->outFifo());
    writer.play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.13), 0.25}; });
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    choice.output = "tavo_out";
    ASSERT_TRUE(live.startInput(choice));
    ASSERT_TRUE(live.startOutput(choice));
    ASSERT_TRUE(waitFor([&] { return live.input()->ring().written() > 9600; }, 3000));
    runEvents(100);
    const double kept = a.pwrsp(peakLineOf(a), 0);
    MessageCatcher messages;
    server()->kill();
    ASSERT_TRUE(waitFor([&] { return a.source == "gene" && !live.playing(); }, 5000))
        << a.source << " " << live.playing();
    runEvents(200);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.pwrsp(peakLineOf(a), 0), kept); // the screens keep the last frame
    ASSERT_GE(messages.texts.size(), 2u);
    int inputs = 0, outputs = 0;
    for (const std::string& t : messages.texts) {
        inputs += t.rfind(livetext::kInputStopped, 0) == 0;
        outputs += t.rfind(livetext::kOutputStopped, 0) == 0;
    }
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(outputs, 1);
    // The instrument goes on with its generators.
    frm.act([&] { a.cmdstart_click(); });
    frm.act([&] { a.timsmp_timer(); });
    EXPECT_FALSE(a.paused);
    live.releaseDevices();
}

TEST_F(LiveFaultChild, NoServerAtStart) {
    if (!childScenario("noserver")) GTEST_SKIP() << "runs as a child of LiveFaults";
    ui::MainWindow window(1.5);
    window.show();
    QMenu* input = window.inputMenu();
    auto* none = window.findChild<QAction*>("actionNoDevices");
    ASSERT_NE(none, nullptr);
    emit input->aboutToShow();
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(none->isEnabled());
    // The dialog says so and cannot be confirmed.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* label = dialog->findChild<QLabel*>("nodevices");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), livetext::kNoDevices);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->button(QDialogButtonBox::Ok)->isEnabled());
        seen = true;
        dialog->close();
    });
    window.findChild<QAction*>("actionSoundCard")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(window.form().analyzer().source, "gene");
    // Playing the generators only reports that there is no device.
    MessageCatcher messages;
    auto* play = window.findChild<QAction*>("actionPlayGenerators");
    play->trigger();
    EXPECT_FALSE(play->isChecked());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], livetext::kNoDevices);
    // The window runs as ever.
    window.form().act([&] { window.form().analyzer().timsmp_timer(); });
    EXPECT_EQ(window.form().analyzer().source, "gene");
}

} // namespace
} // namespace tavo::test
