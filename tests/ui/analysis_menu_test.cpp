// The Analysis menu's Window and Averaging submenus switch the engine, the panel's labels
// name the choice, the marks follow the panel's buttons, and every text has its English form.
#include "instrument/analyzer.h"
#include "ui/fit_label.h"
#include "ui/frm_main.h"
#include "ui/japanese_text.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// Finds a submenu by object name anywhere beneath menu, not by its title, so the lookup works in
// either language. Returns null when none matches.
QMenu* submenu(QMenu* menu, const char* name) {
    return menu->findChild<QMenu*>(QString::fromLatin1(name));
}

// The item of menu whose text is text, its mnemonic's mark aside.
QAction* item(QMenu* menu, const QString& text) {
    // Every ampersand is removed before comparing, so "&Window" matches "Window". The first
    // matching item wins.
    for (QAction* a : menu->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == text) return a;
    return nullptr;
}

// Returns the FitLabel's full text, or an empty string when no label has that name, so a wrong
// name fails the comparison instead of crashing.
QString labelText(MainWindow& window, const char* name) {
    auto* label = window.form().findChild<FitLabel*>(QString::fromLatin1(name));
    return label == nullptr ? QString() : label->text();
}

// One menu choice, with what the engine and the panel must show once it is triggered.
struct MenuChoice {
    std::vector<const char*> path; // submenus under Window or Averaging, then the item
    const char* engine;            // windowname() or avgname() afterwards
    const char* label;             // lblwin or lblavg afterwards
};

// The item at the end of path (submenus' titles, then the item's text) under menu, or null.
QAction* itemAt(QMenu* menu, const std::vector<const char*>& path) {
    // Every path element but the last must name an item that opens a submenu; a plain item there
    // ends the walk with null. For {"Kaiser", "β = 8.6"} the loop enters Kaiser's submenu and then
    // looks up β = 8.6 in it.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        QAction* sub = item(menu, QString::fromUtf8(path[i]));
        if (!sub || !sub->menu()) return nullptr;
        menu = sub->menu();
    }
    return item(menu, QString::fromUtf8(path.back()));
}

TEST(AnalysisMenu, WindowItemsSwitchTheWindowAndNameIt) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    // The submenu is found by object name, and its title is checked separately for the English
    // text.
    QMenu* windows = submenu(window.analysisMenu(), "mnuWindow");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->title(), "Window");
    const MenuChoice choices[] = {
        {{"Hamming"}, "Hamming", "Window : Hamming"},
        {{"Blackman-Harris"}, "Blackman-Harris", "Window : Blackman-Harris"},
        {{"Flat-top"}, "Flat-top", "Window : Flat-top"},
        {{"Kaiser", "β = 8.6"}, "Kaiser 8.6", "Window : Kaiser 8.6"},
        {{"Kaiser", "β = 2"}, "Kaiser 2", "Window : Kaiser 2"},
        {{"FORC"}, "FORC", "Window : FORC"},
        {{"HANI"}, "HANI", "Window : HANI"},
    };
    for (const MenuChoice& c : choices) {
        SCOPED_TRACE(c.engine);
        QAction* chosen = itemAt(windows, c.path);
        ASSERT_NE(chosen, nullptr);
        // trigger() fires the action as a click would, without opening the menu.
        chosen->trigger();
        EXPECT_EQ(a.windowname(), c.engine);
        EXPECT_EQ(labelText(window, "lblwin"), QString::fromUtf8(c.label));
        // The check mark is read after emitting aboutToShow, the signal a menu sends before it
        // opens, so the test sees the mark as a user would.
        emit windows->aboutToShow();
        EXPECT_TRUE(chosen->isChecked());
    }
    // HANI, the last choice, must leave winidx at 1.
    EXPECT_EQ(a.winidx, 1);
    // The panel's button moves the mark back.
    a.setwindow(WindowShape::FlatTop);
    window.form().findChild<QPushButton*>("cmdwin(0)")->click();
    EXPECT_EQ(labelText(window, "lblwin"), "Window : RECT");
    emit windows->aboutToShow();
    EXPECT_TRUE(item(windows, "RECT")->isChecked());
    EXPECT_FALSE(item(windows, "Flat-top")->isChecked());
}

TEST(AnalysisMenu, AveragingItemsSwitchTheAveragingAndNameIt) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    QMenu* averaging = submenu(window.analysisMenu(), "mnuAveraging");
    ASSERT_NE(averaging, nullptr);
    EXPECT_EQ(averaging->title(), "Averaging");
    // Each label carries a count from a fresh start: the exponential ones in parentheses, peak
    // hold bare, and pwr sp and Fourier as 0/16.
    const MenuChoice choices[] = {
        {{"Exponential", "τ = 8"}, "EXP 8", "AVG : EXP 8 (0)"},
        {{"Exponential", "τ = 64"}, "EXP 64", "AVG : EXP 64 (0)"},
        {{"Peak hold"}, "PEAK", "AVG : PEAK 0"},
        {{"pwr sp"}, "pwr sp", "AVG : pwr sp 0/16"},
        {{"Fourier"}, "Fourier", "AVG : Fourier 0/16"},
    };
    for (const MenuChoice& c : choices) {
        SCOPED_TRACE(c.engine);
        QAction* chosen = itemAt(averaging, c.path);
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        EXPECT_EQ(a.avgname(), c.engine);
        EXPECT_EQ(labelText(window, "lblavg"), QString::fromUtf8(c.label));
        emit averaging->aboutToShow();
        EXPECT_TRUE(chosen->isChecked());
    }
    // cmdavgmode(0) must move the mark to TIME and off Fourier, the last item triggered.
    window.form().findChild<QPushButton*>("cmdavgmode(0)")->click();
    emit averaging->aboutToShow();
    EXPECT_TRUE(item(averaging, "TIME")->isChecked());
    EXPECT_FALSE(item(averaging, "Fourier")->isChecked());
}

TEST(AnalysisMenu, AmplitudeCorrectionIsOffUntilTurnedOn) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    QAction* correction = window.analysisMenu()->findChild<QAction*>("mnuAmplitudeCorrection");
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->text(), "Amplitude correction");
    emit window.analysisMenu()->aboutToShow();
    // The state is read after aboutToShow so it matches what an opening menu would show.
    EXPECT_FALSE(correction->isChecked());
    EXPECT_FALSE(a.ampcorr);
    std::vector<bool> chosen;
    // Records each value the window signals, so the test checks both that the engine flag flips
    // and that every change is announced, in order.
    QObject::connect(&window, &MainWindow::amplitudeCorrectionChosen,
                     [&chosen](bool on) { chosen.push_back(on); });
    correction->trigger();
    EXPECT_TRUE(a.ampcorr);
    correction->trigger();
    EXPECT_FALSE(a.ampcorr);
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
}

// Every text of the new items has its English form, and the Japanese ones come back.
TEST(AnalysisMenu, TextsInBothLanguages) {
    MainWindow window{1.0};
    // Walks the Analysis menu breadth first. It collects each menu's title and the text of every
    // non-separator item, and queues any submenu found, so nested items such as the Kaiser betas
    // are included.
    const auto texts = [&window] {
        QStringList all;
        QList<QMenu*> menus{window.analysisMenu()};
        while (!menus.isEmpty()) {
            QMenu* m = menus.takeFirst();
            all << m->title();
            for (QAction* x : m->actions()) {
                if (x->isSeparator()) continue;
                all << x->text();
                if (x->menu() != nullptr) menus << x->menu();
            }
        }
        return all;
    };
    window.setLanguage(Language::English);
    // In English, hasJapanese must find nothing in any title or item text.
    for (const QString& t : texts()) EXPECT_FALSE(test::hasJapanese(t)) << t.toStdString();
    window.setLanguage(Language::Japanese);
    const QStringList japanese = texts();
    // The Japanese texts need only include these names; the others are not checked.
    for (const char* t : {"窓関数", "平均化", "指数平均", "ピークホールド", "振幅補正"})
        EXPECT_TRUE(japanese.contains(QString::fromUtf8(t))) << t;
}

// The longest names fit their labels whole.
TEST(AnalysisMenu, TheLongestNamesFitThePanel) {
    MainWindow window{1.0};
    FrmMain& form = window.form();
    // Sets up the widest captions in one act call: Blackman-Harris, and exponential averaging with
    // τ 64 and a count of 65536.
    form.act([&form] {
        Analyzer& a = form.analyzer();
        a.setwindow(WindowShape::BlackmanHarris);
        a.setexpavg(64);
        a.avgcount = 65536;
        // avgcount is set by hand, so the caption is rebuilt with avglabel to show the new count.
        a.panel.lblavg.caption = a.avglabel();
    });
    for (const char* name : {"lblwin", "lblavg"}) {
        auto* label = form.findChild<FitLabel*>(name);
        ASSERT_NE(label, nullptr);
        // elided() must be false, meaning the label shows its whole text rather than cutting it
        // short.
        EXPECT_FALSE(label->elided()) << name << ": " << label->text().toStdString();
    }
    // The expected caption shows the label was built with the set values, EXP 64 and 65536 in
    // parentheses.
    EXPECT_EQ(labelText(window, "lblavg"), "AVG : EXP 64 (65536)");
}

} // namespace
} // namespace tavo::ui
