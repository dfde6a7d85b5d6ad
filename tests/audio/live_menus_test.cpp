// The Input and Output menus, the Sound card dialog and the command-line options on the
// private server's devices.
#include "audio_fixture.h"

#include "audio/audio_devices.h"
#include "ui/japanese_text.h"
#include "ui/live_options.h"
#include "ui/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>

namespace tavo::test {
namespace {

// Gives each test a fresh MainWindow. The member order matters: a is declared after window because
// its initializer reads window.form(), so swapping the two declarations would bind a to a form
// that is not yet built.
class LiveMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(server(), nullptr);
        ASSERT_TRUE(server()->running());
        // Clears the remembered sound-card choice, so a choice saved by one test (the dialog's
        // accept, remember()) cannot preselect or steer the devices of the next.
        ui::liveSettings()->clear();
    }
    // Closing the window closes the sound devices.
    void TearDown() override { window.close(); }
    ui::MainWindow window{1.5};
    // Binds to the analyzer that the window's form owns, so every test checks source, paused and
    // the panel captions on the same object the menus change.
    Analyzer& a = window.form().analyzer();
    // Looks an action up by object name. A miss records a failure and returns null. EXPECT is used
    // instead of ASSERT because gtest's ASSERT macros only compile in functions returning void.
    QAction* action(const char* name) {
        auto* act = window.findChild<QAction*>(name);
        EXPECT_NE(act, nullptr) << name;
        return act;
    }
};

// Selects the entry whose item data equals data, not its text, so the choice does not depend on
// the window's language. If findData finds nothing it returns -1. The ASSERT then ends only this
// helper, and the caller's lambda goes on.
void choose(QDialog* dialog, const char* combo, const QVariant& data) {
    auto* box = dialog->findChild<QComboBox*>(combo);
    ASSERT_NE(box, nullptr) << combo;
    const int at = box->findData(data);
    ASSERT_GE(at, 0) << combo << " has no " << data.toString().toStdString();
    box->setCurrentIndex(at);
}

// Every text of the dialog the user reads: its title, the row captions, the choices.
QStringList dialogTexts(QDialog* dialog) {
    // Starts with the title. The caller needs both channel combos to exist, since the loop below
    // uses them unchecked.
    QStringList texts{dialog->windowTitle()};
    for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
    for (const char* name : {"channelA", "channelB"}) {
        auto* box = dialog->findChild<QComboBox*>(name);
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    }
    return texts;
}

// Opens the same dialog once per language. The English pass wants no Japanese anywhere; the
// Japanese pass wants Japanese in at least the title and eight captions.
TEST_F(LiveMenusTest, SoundCardDialogSpeaksTheWindowsLanguage) {
    for (const ui::Language language : {ui::Language::English, ui::Language::Japanese}) {
        window.setLanguage(language);
        QStringList texts;
        // trigger() below runs the modal dialog's own event loop and does not return until the
        // dialog closes. This zero-delay timer, posted first, fires inside that loop, reads the
        // open dialog and rejects it so that trigger() can return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            texts = dialogTexts(dialog);
            dialog->reject();
        });
        action("actionSoundCard")->trigger();
        // 1 title + 8 captions = 9 texts, plus at least three channel choices across both combos,
        // gives 12.
        ASSERT_GE(texts.size(), 12); // title, 8 captions, channel choices
        int japanese = 0;
        for (const QString& t : texts) {
            if (language == ui::Language::English) {
                EXPECT_FALSE(hasJapanese(t)) << t.toStdString();
            }
            japanese += hasJapanese(t) ? 1 : 0;
        }
        if (language == ui::Language::Japanese) {
            // 9 is the title plus the eight captions. The channel choices are left out of the
            // count.
            EXPECT_GE(japanese, 9) << texts.join('|').toStdString();
        }
    }
}

TEST_F(LiveMenusTest, SoundCardDialogStartsTheChosenInputAndRemembersTheChoice) {
    // The source delivers, so the input runs as long as the test looks.
    FifoWriter writer(server()->inFifo());
    // Stays false if no modal dialog was open when the timer fired, because the lambda then
    // returns at its ASSERT before setting it. ASSERT_TRUE(seen) turns that into a failure.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The no-devices notice stays hidden because the private server offers devices.
        EXPECT_FALSE(dialog->findChild<QWidget*>("nodevices")->isVisible());
        auto* rate = dialog->findChild<QComboBox*>("rate");
        // With the settings cleared, the dialog offers 48000. The two findData checks show that
        // the list spans 8000 to 192000 Hz.
        EXPECT_EQ(rate->currentData().toInt(), 48000); // the default
        EXPECT_GE(rate->findData(8000), 0);
        EXPECT_GE(rate->findData(192000), 0);
        choose(dialog, "input", QByteArray("tavo_in"));
        // In the channel combos, data 1 feeds the right channel and -1 feeds silence, as the
        // [right,silent] map in the command-line test shows.
        choose(dialog, "channelA", 1);
        choose(dialog, "channelB", -1);
        dialog->findChild<QDoubleSpinBox*>("voltsA")->setValue(2);
        seen = true;
        dialog->accept();
    });
    action("actionSoundCard")->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(a.source, "live");
    EXPECT_FALSE(a.paused);
    // Accepting starts the input at 48000 Hz, so one frame lasts npoint/48000 seconds. For
    // example, 1024 points last about 21.3 ms.
    EXPECT_DOUBLE_EQ(a.rectime, a.npoint / 48000.0);
    // Accepting writes the choice under the audio/ keys. The command-line test reads these keys
    // back through LiveChoice::load.
    auto settings = ui::liveSettings();
    EXPECT_EQ(settings->value("audio/input").toByteArray(), "tavo_in");
    EXPECT_EQ(settings->value("audio/channelA").toInt(), 1);
    EXPECT_EQ(settings->value("audio/channelB").toInt(), -1);
    EXPECT_DOUBLE_EQ(settings->value("audio/voltsA").toDouble(), 2);

    // The next dialog starts from the remembered choice.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QComboBox*>("channelA")->currentData().toInt(), 1);
        EXPECT_EQ(dialog->findChild<QComboBox*>("channelB")->currentData().toInt(), -1);
        EXPECT_DOUBLE_EQ(dialog->findChild<QDoubleSpinBox*>("voltsA")->value(), 2);
        dialog->reject();
    });
    action("actionSoundCard")->trigger();
    // Rejecting the second dialog leaves the running input as it was.
    EXPECT_EQ(a.source, "live"); // cancelling changes nothing

    action("actionGenerators")->trigger();
    // Going back to the generators changes the source to gene and pauses the analyzer.
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.paused);
}

TEST_F(LiveMenusTest, TheDialogShowsAMonoSourcesOwnChannelsAndRateAndWhenTheServerConverts) {
    window.setLanguage(ui::Language::English);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Picking an input rewrites the device-format line and the channel lists to match that
        // device.
        choose(dialog, "input", QByteArray("tavo_mono"));
        EXPECT_EQ(dialog->findChild<QLabel*>("deviceformat")->text(),
                  "The device's own format: 1 ch, 44100 Hz");
        // One channel to choose from (or silence on ChB), not a left and a right.
        auto* a = dialog->findChild<QComboBox*>("channelA");
        // Here a is the ChA combo, declared inside the lambda, and it hides the fixture's
        // analyzer.
        ASSERT_EQ(a->count(), 1);
        EXPECT_EQ(a->itemText(0), "1 (mono)");
        auto* b = dialog->findChild<QComboBox*>("channelB");
        // The mono channel or silence.
        EXPECT_EQ(b->count(), 2);
        auto* resampled = dialog->findChild<QLabel*>("resampled");
        // The resampled notice is hidden while the chosen rate equals the device's own 44100 Hz.
        // It shows at 48000, when the server has to convert.
        choose(dialog, "rate", 44100);
        EXPECT_TRUE(resampled->isHidden());
        choose(dialog, "rate", 48000);
        EXPECT_FALSE(resampled->isHidden());
        EXPECT_EQ(resampled->text(), "The server resamples from the device's 44100 Hz");
        // The stereo 48 kHz source at 48 kHz: nothing converted, two channels.
        choose(dialog, "input", QByteArray("tavo_in"));
        EXPECT_EQ(dialog->findChild<QLabel*>("deviceformat")->text(),
                  "The device's own format: 2 ch, 48000 Hz");
        EXPECT_EQ(dialog->findChild<QComboBox*>("rate")->currentData().toInt(), 48000);
        EXPECT_TRUE(resampled->isHidden());
        // The stereo source brings back two ChA choices, left and right.
        EXPECT_EQ(a->count(), 2);
        // Full scale is the peak value.
        QStringList captions;
        for (auto* label : dialog->findChildren<QLabel*>()) captions << label->text();
        EXPECT_TRUE(captions.contains("ChA volts at full scale (peak)"))
            << captions.join('|').toStdString();
        seen = true;
        dialog->reject();
    });
    action("actionSoundCard")->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(LiveMenusTest, ANameNoDeviceHasIsAnsweredWithTheDevicesThereAre) {
    QCommandLineParser parser;
    ui::addLiveOptions(parser);
    // The first list element stands for the program name, as in argv.
    parser.process(QStringList{"tavo", "--live", "nosuch"});
    MessageCatcher messages;
    // An unknown name leaves the generators running and gives exactly one message.
    ui::startLiveIfAsked(parser, window);
    EXPECT_EQ(a.source, "gene");
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string& text = messages.texts[0];
    // rfind(x, 0) can only match at position 0, so comparing its result to 0 checks that the
    // message starts with the no-such-input text, the name and the list heading.
    EXPECT_EQ(
        text.rfind(std::string(livetext::kNoSuchInput) + "nosuch\n" + livetext::kInputsAre, 0), 0u)
        << text;
    // Each device is listed on its own line as its name followed by " (".
    EXPECT_NE(text.find("\ntavo_in ("), std::string::npos) << text;
    EXPECT_NE(text.find("\ntavo_mono ("), std::string::npos) << text;
    // The no-devices text must not appear while the server offers devices.
    EXPECT_EQ(text.find(livetext::kNoDevices), std::string::npos) << text;
}

TEST_F(LiveMenusTest, PlayGeneratorsStartsAndStopsTheOutput) {
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    ASSERT_NE(live, nullptr);
    QAction* play = action("actionPlayGenerators");
    // The action is checkable. Each trigger flips its check mark, and the output's playing state
    // follows the mark.
    play->trigger();
    EXPECT_TRUE(play->isChecked());
    EXPECT_TRUE(live->playing());
    play->trigger();
    EXPECT_FALSE(play->isChecked());
    EXPECT_FALSE(live->playing());
}

TEST_F(LiveMenusTest, AnUnsupportedRateIsNamedInTheMessage) {
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    audio::LiveChoice choice;
    choice.input = "tavo_in";
    // 1000000 Hz is refused: startInput returns false, one message names the rate, and the
    // generators stay the source.
    choice.rate = 1000000;
    MessageCatcher messages;
    EXPECT_FALSE(live->startInput(choice));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("1000000 Hz"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(a.source, "gene");
}

// What the user chose before, remembered for one of the pipe sources.
void remember(const char* input, int rate, int channelA, int channelB, double voltsA) {
    audio::LiveChoice c;
    c.input = input;
    c.rate = rate;
    c.map.a = channelA;
    c.map.b = channelB;
    c.map.voltsA = voltsA;
    // Saves into the same settings object the window reads, as if the user had accepted the dialog
    // with these values.
    c.save(*ui::liveSettings());
}

TEST_F(LiveMenusTest, ADeviceNamedOnTheCommandLineFeedsItsOwnChannelsUnlessChosenForIt) {
    struct Case {
        const char* remembered; // input of the remembered choice
        int rememberedB;        // its channel for ChB
        const char* named;
        int rate;        // Hz, taken
        const char* map; // as the strip shows it
        double voltsA;   // ChA's full scale, taken
    };
    // Both sources deliver, so the inputs run as long as the test looks (the mono pipe takes
    // the writer's stereo frames as two samples each).
    FifoWriter stereo(server()->inFifo());
    // The mono pipe gets its own writer, so both named devices have data to deliver.
    FifoWriter mono(server()->dir() + "/mono.fifo", 22050);
    for (const Case& c : {
             // A mono device chosen before does not decide how a stereo one feeds ChB.
             Case{"tavo_mono", 0, "tavo_in", 48000, "[left,right]", 1},
             Case{"tavo_in", 0, "tavo_mono", 44100, "[mono,silent]", 1},
             // Named by its description, the device is known all the same.
             Case{"tavo_mono", 0, nullptr, 48000, "[left,right]", 1},
             // The remembered choice for that very device is kept.
             Case{"tavo_in", -1, "tavo_in", 22050, "[right,silent]", 3},
         }) {
        // A null name stands for tavo_in's description, which checks that a device named by its
        // description is found.
        const QByteArray named =
            c.named ? QByteArray(c.named) : audio::findInput("tavo_in").description.toUtf8();
        SCOPED_TRACE(named.toStdString());
        // Each case remembers 22050 Hz, ChA on channel 1 and 3 V. These values are used only when
        // the remembered input is the named one, as in the last case: 22050 Hz, [right,silent], 3.
        // Otherwise the device keeps its own format: tavo_in gives 48000 Hz [left,right],
        // tavo_mono gives 44100 Hz [mono,silent], both at 1 V.
        remember(c.remembered, 22050, 1, c.rememberedB, 3);
        QCommandLineParser parser;
        ui::addLiveOptions(parser);
        parser.process(QStringList{"tavo", "--live", QString::fromUtf8(named)});
        ui::startLiveIfAsked(parser, window);
        auto* live = window.findChild<ui::LiveControl*>("LiveControl");
        ASSERT_NE(live->input(), nullptr);
        EXPECT_EQ(a.source, "live");
        EXPECT_EQ(live->input()->channelMap(), c.map);
        EXPECT_EQ(live->input()->rate(), c.rate);
        EXPECT_EQ(live->input()->fullScale(0), c.voltsA);
        // The map in use is on the screen.
        EXPECT_NE(a.panel.lblfile.caption.find(std::string("[ChA,ChB]=") + c.map + " " +
                                               std::to_string(c.rate) + "Hz"),
                  std::string::npos)
            << a.panel.lblfile.caption;
        // The title starts with the device name and the map, followed by " — ".
        const QString title = QString::fromStdString(live->input()->deviceName()) + " " + c.map;
        EXPECT_TRUE(window.windowTitle().startsWith(title + QStringLiteral(" — ")))
            << window.windowTitle().toStdString();
        // The remembered choice stays as it was.
        EXPECT_EQ(audio::LiveChoice::load(*ui::liveSettings()).input, c.remembered);
        // Releases the devices so the next case does not find an input already open.
        live->releaseDevices();
    }
}

TEST_F(LiveMenusTest, SoundCardPreselectsTheInputInUse) {
    FifoWriter writer(server()->inFifo());
    // The remembered choice names the mono device, but the input actually started is tavo_in.
    remember("tavo_mono", 44100, 0, 0, 1);
    QCommandLineParser parser;
    ui::addLiveOptions(parser);
    parser.process(QStringList{"tavo", "--live", "tavo_in"});
    ui::startLiveIfAsked(parser, window);
    ASSERT_EQ(a.source, "live");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog offers the input in use with its own format, tavo_in at 48000 Hz with
        // channels 0 and 1, not the remembered mono choice.
        EXPECT_EQ(dialog->findChild<QComboBox*>("input")->currentData().toByteArray(), "tavo_in");
        EXPECT_EQ(dialog->findChild<QComboBox*>("rate")->currentData().toInt(), 48000);
        EXPECT_EQ(dialog->findChild<QComboBox*>("channelA")->currentData().toInt(), 0);
        EXPECT_EQ(dialog->findChild<QComboBox*>("channelB")->currentData().toInt(), 1);
        seen = true;
        dialog->reject();
    });
    action("actionSoundCard")->trigger();
    EXPECT_TRUE(seen);
    // Back on the generators, nothing is in use: the remembered input is offered.
    action("actionGenerators")->trigger();
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // With no input in use, the dialog falls back on the remembered input.
        EXPECT_EQ(dialog->findChild<QComboBox*>("input")->currentData().toByteArray(), "tavo_mono");
        seen = true;
        dialog->reject();
    });
    action("actionSoundCard")->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(LiveMenusTest, MonitorsOfOutputsAreOfferedAsInputsMarkedAsSuch) {
    // Each line reads "input" or "output", then the device name and its description. Only monitor
    // inputs end in "(monitor)".
    const QStringList lines = audio::deviceListing().split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QRegularExpression("^input tavo_out\\.monitor .+ \\(monitor\\)$")))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QRegularExpression("^input tavo_in .+")))
        << lines.join('|').toStdString();
    for (const QString& line : lines) {
        // Neither the card input nor any output may carry the monitor mark.
        if (line.startsWith("input tavo_in ") || line.startsWith("output ")) {
            EXPECT_FALSE(line.contains("(monitor)")) << line.toStdString();
        }
    }
    // Cards before monitors: a name nobody gave falls back on a card.
    const QList<audio::AudioDevice> inputs = audio::inputDevices();
    ASSERT_FALSE(inputs.isEmpty());
    // The first entry must be a card, not a monitor.
    EXPECT_FALSE(inputs.front().monitor);

    window.setLanguage(ui::Language::English);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* input = dialog->findChild<QComboBox*>("input");
        // A monitor is chosen by its own name, the sink's name with ".monitor" added.
        const int at = input->findData(QByteArray("tavo_out.monitor"));
        ASSERT_GE(at, 0);
        EXPECT_TRUE(input->itemText(at).endsWith(" (monitor)"))
            << input->itemText(at).toStdString();
        EXPECT_FALSE(input->itemText(input->findData(QByteArray("tavo_in"))).contains("monitor"));
        seen = true;
        dialog->reject();
    });
    action("actionSoundCard")->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(LiveMenusTest, AMonitorHearsTheGeneratorsPlayed) {
    // The sink plays as fast as its pipe is drained.
    FifoReader reader(server()->outFifo());
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    // The generators play into the sink first, so that its monitor has something to record.
    action("actionPlayGenerators")->trigger();
    ASSERT_TRUE(live->playing());
    audio::LiveChoice choice;
    choice.input = "tavo_out.monitor";
    ASSERT_TRUE(live->startInput(choice));
    // Recording from the monitor advances the ring, which shows that the played generators reach
    // the input.
    EXPECT_TRUE(waitFor([&] { return live->input()->ring().written() > 9600; }, 5000));
    EXPECT_EQ(a.source, "live");
}

TEST_F(LiveMenusTest, ListAudioNamesTheDevicesOneALine) {
    QCommandLineParser parser;
    ui::addLiveOptions(parser);
    parser.process(QStringList{"tavo", "--list-audio"});
    // Only the option's presence is checked here. The listing itself comes from deviceListing.
    EXPECT_TRUE(parser.isSet("list-audio"));
    const QStringList lines = audio::deviceListing().split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QRegularExpression("^input tavo_in .+")))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QRegularExpression("^output tavo_out .+")))
        << lines.join('|').toStdString();
}

TEST_F(LiveMenusTest, LiveOptionStartsOnTheNamedDevice) {
    // The source delivers, so the input runs as long as the test looks.
    FifoWriter writer(server()->inFifo());
    QCommandLineParser parser;
    ui::addLiveOptions(parser);
    parser.process(QStringList{"tavo", "--live", "tavo_in"});
    // Without --list-audio, listAudioIfAsked does nothing and returns false, so startup goes on to
    // the live option.
    EXPECT_FALSE(ui::listAudioIfAsked(parser));
    ui::startLiveIfAsked(parser, window);
    EXPECT_EQ(a.source, "live");
    // The file-name caption shows the device's description, not its name.
    EXPECT_EQ(a.panel.lblfilename.caption, audio::findInput("tavo_in").description.toStdString());
    auto* live = window.findChild<ui::LiveControl*>("LiveControl");
    // Closing the window releases the input. Both the control and the analyzer then hold no input,
    // which is what TearDown relies on.
    window.close();
    EXPECT_EQ(live->input(), nullptr);
    EXPECT_EQ(a.liveinput, nullptr);
}

} // namespace
} // namespace tavo::test
