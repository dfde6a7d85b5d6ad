// Faults of the sound system never end the instrument. Each scenario runs in a child of
// this program, since the sound client of a process keeps the server it first met.
#include "audio_fixture.h"

#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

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

// The program feeding the source dies: the device is still there, but no samples come.
TEST_F(LiveWindowTest, AFeedThatStopsIsNoticedWithinHalfASecondAndTheScreensAgreeWithTheHeader) {
    auto writer = std::make_unique<FifoWriter>(server()->inFifo());
    writer->play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.13), 0.25}; });
    ASSERT_TRUE(live.startInput(pipeChoice()));
    ASSERT_TRUE(waitFor([&] { return live.input()->ring().written() > 9600; }, 3000));
    runEvents(100);
    ASSERT_EQ(a.source, "live");
    const double fmax = a.fmax;
    MessageCatcher messages;
    writer.reset();
    ASSERT_TRUE(waitFor([&] { return a.source == "gene"; }, 3000)) << a.source;
    EXPECT_TRUE(a.paused);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], std::string(livetext::kInputStopped) + livetext::kNoSamples);
    // The screens keep the tone's last frame, and go on keeping it.
    const double kept = a.pwrsp(peakLineOf(a), 0);
    EXPECT_GT(kept, 0.1);
    runEvents(300);
    EXPECT_EQ(a.pwrsp(peakLineOf(a), 0), kept);
    // The kept frame's axes and the header both say 48 kHz.
    EXPECT_DOUBLE_EQ(a.fmax, fmax);
    EXPECT_NE(a.panel.lblrange.caption.find("Sampling:48.0 kHz"), std::string::npos)
        << a.panel.lblrange.caption;
}

// Back on the generators after a fault, the window is the form's size again: no band of the
// background above or below the panel.
TEST(LiveFaults, AfterAFaultTheWindowFitsThePanelAgain) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window(1.0);
    window.show();
    runEvents(200);
    const ui::FrmMain& form = window.form();
    auto* stage = form.parentWidget();
    ASSERT_NE(stage, nullptr);
    const QSize before = window.size();
    EXPECT_EQ(stage->height(), form.height());
    auto writer = std::make_unique<FifoWriter>(server()->inFifo());
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live->startInput(choice));
    ASSERT_TRUE(waitFor([&] { return live->input()->ring().written() > 9600; }, 3000));
    runEvents(300);
    const QSize live_ = window.size();
    MessageCatcher messages;
    writer.reset();
    const Analyzer& a = window.form().analyzer();
    ASSERT_TRUE(waitFor([&] { return a.source == "gene" && !messages.texts.empty(); }, 3000));
    runEvents(300);
    EXPECT_EQ(stage->height(), form.height())
        << "before " << before.height() << ", live " << live_.height() << ", after "
        << window.height() << "; form at y " << form.y();
    EXPECT_EQ(form.y(), 0);
    EXPECT_EQ(window.size(), before);
    window.close();
}

TEST(LiveFaults, SourceUnloadedMidRun) {
    EXPECT_EQ(runChild("unload", "LiveFaultChild.SourceUnloadedMidRun"), 0);
}

TEST(LiveFaults, ServerRestartedThenTheSoundCardWorksAgain) {
    EXPECT_EQ(runChild("restart", "LiveFaultChild.ServerRestartedThenTheSoundCardWorksAgain"), 0);
}

// The program stops for a while (as when the machine is overloaded or the process is
// stopped) while the server goes on capturing: the child is stopped from here, and this
// process keeps feeding the source of the shared server.
TEST(LiveFaults, AStoppedProgramCountsTheInputItLost) {
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    FifoWriter writer(server()->inFifo());
    writer.play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.13), 0.25}; });
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TAVO_AUDIO_CHILD", "stopped");
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=LiveFaultChild.AStoppedProgramCountsTheInputItLost",
                 "--gtest_also_run_disabled_tests"});
    QByteArray said;
    while (!said.contains("capturing\n") && child.waitForReadyRead(20000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("capturing\n")) << said.toStdString();
    const auto pid = static_cast<pid_t>(child.processId());
    ::kill(pid, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(child.waitForFinished(30000));
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

// Input and output on the server's pipes, running until the input has delivered 0.2 s and the
// window has shown it.
bool startBothPipes(ui::LiveControl& live) {
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    choice.output = "tavo_out";
    if (!live.startInput(choice) || !live.startOutput(choice)) return false;
    if (!waitFor([&] { return live.input()->ring().written() > 9600; }, 3000)) return false;
    runEvents(100);
    return true;
}

class LiveFaultChild : public ::testing::Test {};

TEST_F(LiveFaultChild, SourceUnloadedMidRun) {
    if (!childScenario("unload")) GTEST_SKIP() << "runs as a child of LiveFaults";
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::FrmMain frm{1.5};
    Analyzer& a = frm.analyzer();
    ui::LiveControl live{frm};
    FifoWriter writer(server()->inFifo());
    writer.play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.13), 0.25}; });
    // The output's monitor is where the server would move the input: it keeps delivering.
    FifoReader reader(server()->outFifo());
    ASSERT_TRUE(startBothPipes(live));
    const double before = a.pwrsp(peakLineOf(a), 0);
    MessageCatcher messages;
    ASSERT_TRUE(server()->unloadSource());
    ASSERT_TRUE(waitFor([&] { return a.source == "gene"; }, 3000)) << a.source;
    // Frames that arrived while the server was unloading the source are legitimate; from the
    // moment the source is gone the last frame stays on the screens, paused.
    const double kept = a.pwrsp(peakLineOf(a), 0);
    EXPECT_NEAR(kept, before, 0.5 * before);
    runEvents(200);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.pwrsp(peakLineOf(a), 0), kept);
    // The server ends the stream; on a busy machine the silence may be noticed first. Moved
    // to the output's monitor, the input would have gone on delivering without a word.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0] == std::string(livetext::kInputStopped) + livetext::kInputGone ||
                messages.texts[0] == std::string(livetext::kInputStopped) + livetext::kNoSamples)
        << messages.texts[0];
    EXPECT_TRUE(live.playing()); // the output was not touched
    live.releaseDevices();
}

TEST_F(LiveFaultChild, ServerRestartedThenTheSoundCardWorksAgain) {
    if (!childScenario("restart")) GTEST_SKIP() << "runs as a child of LiveFaults";
    ASSERT_NE(server(), nullptr);
    ASSERT_TRUE(server()->running());
    ui::MainWindow window(1.5);
    window.show();
    Analyzer& a = window.form().analyzer();
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    ASSERT_NE(live, nullptr);
    // OK in the Sound card dialog on tavo_in; whether the dialog listed it.
    const auto chooseTavoIn = [&window] {
        bool listed = false;
        QTimer::singleShot(0, [&listed] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* input = dialog->findChild<QComboBox*>("input");
            const int at = input->findData(QByteArray("tavo_in"));
            listed = at >= 0;
            if (listed) input->setCurrentIndex(at);
            dialog->accept();
        });
        window.findChild<QAction*>("actionSoundCard")->trigger();
        return listed;
    };
    {
        FifoWriter writer(server()->inFifo());
        ASSERT_TRUE(chooseTavoIn());
        ASSERT_EQ(a.source, "live");
        ASSERT_TRUE(waitFor([&] { return live->input()->ring().written() > 4800; }, 3000));
        MessageCatcher messages;
        server()->kill();
        ASSERT_TRUE(waitFor([&] { return a.source == "gene"; }, 5000)) << a.source;
        runEvents(100);
        EXPECT_EQ(messages.texts.size(), 1u);
    }
    // Longer than a client library's own retries take.
    runEvents(3000);
    ASSERT_TRUE(server()->restart());
    FifoWriter writer(server()->inFifo());
    writer.play([](std::int64_t n) { return std::pair{0.5 * std::sin(n * 0.13), 0.25}; });
    MessageCatcher messages;
    ASSERT_TRUE(chooseTavoIn());
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_EQ(a.source, "live");
    ASSERT_NE(live->input(), nullptr);
    const std::int64_t from = live->input()->ring().written();
    EXPECT_TRUE(waitFor([&] { return live->input()->ring().written() > from + 4800; }, 3000));
    EXPECT_EQ(a.source, "live");
    window.close();
}

TEST_F(LiveFaultChild, AStoppedProgramCountsTheInputItLost) {
    if (!childScenario("stopped")) GTEST_SKIP() << "runs as a child of LiveFaults";
    ui::FrmMain frm{1.5};
    Analyzer& a = frm.analyzer();
    ui::LiveControl live{frm};
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    ASSERT_TRUE(live.startInput(choice));
    ASSERT_TRUE(waitFor([&] { return live.input()->ring().written() > 9600; }, 3000));
    runEvents(100);
    // A loaded machine may already have lost a little; the stop must lose seconds.
    const std::int64_t lostBefore = live.input()->lost();
    EXPECT_LT(lostBefore, 48000);
    std::fputs("capturing\n", stdout);
    std::fflush(stdout);
    // Stopped by the parent here for longer than the server holds the input for a client.
    const std::int64_t before = live.input()->ring().written();
    ASSERT_TRUE(
        waitFor([&] { return live.input()->ring().written() > before + 6 * 48000; }, 15000));
    runEvents(200);
    EXPECT_GT(live.input()->lost() - lostBefore, 48000);
    EXPECT_NE(a.panel.lblfile.caption.find("\nlost:"), std::string::npos)
        << a.panel.lblfile.caption;
    EXPECT_EQ(a.source, "live"); // a program that stood still is no fault of the device
    live.releaseDevices();
}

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
    ASSERT_TRUE(startBothPipes(live));
    const double kept = a.pwrsp(peakLineOf(a), 0);
    // Read a second after it opens: both devices have failed by then.
    MessageCatcher messages(1000);
    server()->kill();
    ASSERT_TRUE(waitFor([&] { return a.source == "gene" && !live.playing(); }, 5000))
        << a.source << " " << live.playing();
    ASSERT_TRUE(waitFor([&] { return !messages.texts.empty(); }, 5000));
    runEvents(1500);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.pwrsp(peakLineOf(a), 0), kept); // the screens keep the last frame
    // One box says both, a line each.
    ASSERT_EQ(messages.texts.size(), 1u);
    int inputs = 0, outputs = 0;
    for (const QString& line : QString::fromStdString(messages.texts[0]).split('\n')) {
        inputs += line.startsWith(QString::fromUtf8(livetext::kInputStopped));
        outputs += line.startsWith(QString::fromUtf8(livetext::kOutputStopped));
    }
    EXPECT_EQ(inputs, 1) << messages.texts[0];
    EXPECT_EQ(outputs, 1) << messages.texts[0];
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
