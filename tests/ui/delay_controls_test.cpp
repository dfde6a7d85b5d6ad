// Finding ChB's delay from the Input menu and the status bar, taking it out, and typing one.

#include "instrument/analyzer.h"
#include "modal_script.h"
#include "support/keep_cwd.h"
#include "ui/delay_controls.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tavo::ui {
namespace {

// Looks an Input-menu action up by object name. It returns nullptr when none matches, and callers
// assert on that.
QAction* inputItem(MainWindow& window, const char* name) {
    for (QAction* a : window.inputMenu()->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

TEST(DelayControls, FindsTheDelayOfAFileTakesItOutAndTurnsItOff) {
    tavo::test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    // Noise on ChA and the same noise 37 samples later on ChB, at 8 kHz.
    std::mt19937 rng(5);
    // 20000 samples of Gaussian noise with standard deviation 0.3.
    std::normal_distribution<double> noise(0, 0.3);
    std::vector<double> x(20000);
    for (double& v : x) v = noise(rng);
    // The first line carries the 8000 sampling rate; each following line holds the ChA and ChB
    // values.
    QByteArray text = "8000\r\n";
    // ChB repeats ChA 37 samples later, with zeros for its first 37 samples. 'g' with 17 digits
    // keeps full double precision, so the shifted values match exactly. 37 / 8000 s gives 4.625
    // ms.
    for (std::size_t i = 0; i < x.size(); ++i)
        text += QByteArray::number(x[i], 'g', 17) + "," +
                QByteArray::number(i >= 37 ? x[i - 37] : 0.0, 'g', 17) + "\r\n";
    const QString path = dir.filePath("delayed.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    window.openFiles({path});
    ASSERT_EQ(a.source, "file");
    // The status bar stays hidden while no compensation is set.
    EXPECT_TRUE(window.statusBar()->isHidden());

    QString said;
    {
        // The scripted handler reads the message, keeps its text and answers Yes to apply the
        // delay. done() counting 1 shows that exactly this dialog appeared.
        test::ModalScript script({[&said](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            box->button(QMessageBox::Yes)->click();
        }});
        QAction* find = inputItem(window, "actionFindDelay");
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->text(), QStringLiteral("Find &delay"));
        find->trigger();
        EXPECT_EQ(script.done(), 1u);
    }
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("ChB lags ChA by 4.625 ms (37.00 samples, 1.586 m)")))
        << said.toStdString();
    EXPECT_NEAR(a.delaycomp, 4.625, 1e-4);
    // The frame now shows ChB aligned with ChA.
    for (int i = 0; i < a.npoint; i += 17) EXPECT_NEAR(a.wave(i, 1), a.wave(i, 0), 1e-3) << i;
    auto* readout = window.statusBar()->findChild<QLabel*>(QStringLiteral("delayReadout"));
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(window.statusBar()->isHidden());
    EXPECT_EQ(readout->text(), QStringLiteral("Delay compensation 4.625 ms"));
    // The button is for the live strip; the file's compensation is read from the readout.
    EXPECT_FALSE(
        window.statusBar()->findChild<QPushButton*>(QStringLiteral("findDelay"))->isVisible());

    // The typed dialog must open on the current 4.625 ms; entering 0 turns compensation off, which
    // hides the status bar again.
    test::ModalScript typed({[](QWidget& modal) {
        auto* dialog = qobject_cast<QInputDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->doubleValue(), 4.625);
        dialog->setDoubleValue(0);
        dialog->accept();
    }});
    inputItem(window, "actionDelayCompensation")->trigger();
    EXPECT_EQ(typed.done(), 1u);
    EXPECT_EQ(a.delaycomp, 0);
    EXPECT_TRUE(window.statusBar()->isHidden());
}

TEST(DelayControls, SaysSoWhenTheChannelsHoldNoCommonSignal) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    QString said;
    test::ModalScript script({[&said](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->close();
    }});
    // The generators are off: both channels are silent.
    window.delay().findDelay();
    EXPECT_EQ(said, QStringLiteral("No delay found: ChA and ChB show no clear common signal."));
    EXPECT_EQ(window.form().analyzer().delaycomp, 0);
}

} // namespace
} // namespace tavo::ui
