// Reference traces kept in the settings: stored and renamed through the menu in one window,
// back in the next one; a damaged entry leaves its slot free.
#include "app/kept_traces.h"

#include "app/settings.h"
#include "instrument/analyzer.h"
#include "measure/reference_trace.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::app {
namespace {

// Each test gets its own temporary folder for user-scope INI settings, so Settings never touches
// real ones.
class KeptTraces : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    KeptTraces() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path()); }

    // Finds a menu action by object name. A failed ASSERT ends only this helper, not the calling
    // test.
    static void trigger(ui::MainWindow& w, const char* name) {
        auto* action = w.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Runs the four analyzer steps inside form().act, so a spectrum is showing when a trace is
    // stored.
    static void showSpectrum(ui::MainWindow& w) {
        Analyzer& a = w.form().analyzer();
        w.form().act([&a] {
            a.cmdgs_click(0);
            a.timsmp_timer();
            a.cmdpause_click();
            a.cmdspec_click(0);
        });
    }
};

// The first window stores two traces, hides the second (actionTraceShown2 is slot 1) and chooses a
// difference. The second window, with a fresh Settings, must load both exactly.
TEST_F(KeptTraces, TracesSurviveANewWindow) {
    std::string first, second;
    {
        Settings settings;
        ui::MainWindow window{1.0};
        keepTraces(window, settings);
        showSpectrum(window);
        trigger(window, "actionStoreTrace");
        trigger(window, "actionStoreTrace");
        trigger(window, "actionTraceShown2");
        trigger(window, "actionTraceDifference1");
        const ReferenceTraces& r = window.form().analyzer().references;
        ASSERT_TRUE(r.used(1));
        EXPECT_EQ(r.trace(0).name, "トレース1");
        first = r.settingsText(0);
        second = r.settingsText(1);
        EXPECT_FALSE(r.shown(1));
    }
    {
        Settings settings;
        ui::MainWindow window{1.0};
        keepTraces(window, settings);
        const ReferenceTraces& r = window.form().analyzer().references;
        ASSERT_TRUE(r.used(0));
        ASSERT_TRUE(r.used(1));
        EXPECT_FALSE(r.used(2));
        EXPECT_EQ(r.settingsText(0), first);
        EXPECT_EQ(r.settingsText(1), second);
        EXPECT_TRUE(r.shown(0));
        EXPECT_FALSE(r.shown(1));
        EXPECT_EQ(r.trace(0).caption, "PWR SP ChA");
        // A difference is chosen anew in every run.
        EXPECT_EQ(r.difference(), -1);
        auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuTrace2"));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuAction()->isVisible());
        EXPECT_EQ(menu->title(), QStringLiteral("トレース2"));
        // Deleting forgets the slot in the settings as well.
        trigger(window, "actionTraceDelete1");
    }
    // After the second window, deleting slot 0 left its settings entry empty and slot 1's text
    // unchanged.
    Settings settings;
    EXPECT_TRUE(settings.trace(0).isEmpty());
    EXPECT_EQ(settings.trace(1).toStdString(), second);
}

// Slot 0 holds a truncated trace, slot 2 a good one, and "traces/slot4" a number. Only slot 2 may
// load, and the bad entries raise no error.
TEST_F(KeptTraces, ADamagedEntryIsSkippedSilently) {
    ReferenceTraces good;
    // "2,5" is refused, so a comma is never a decimal mark. The good trace's name carries a comma
    // to show that one survives the settings text.
    ParsedTrace parsed = parseTraceFile("TAVO\r\n//f[Hz]\r\n2\r\n//K[line]\r\n//2\r\n"
                                        "CRS PWR_MAG[V^2]\r\n1\r\n2,5\r\n3\r\n");
    ASSERT_FALSE(parsed.ok()); // "2,5" is no value
    parsed = parseTraceFile("TAVO\r\n//f[Hz]\r\n2\r\n//K[line]\r\n//2\r\nCRS PWR_MAG[V^2]\r\n1\r\n"
                            "2.5\r\n3\r\n");
    ASSERT_TRUE(parsed.ok());
    parsed.trace.name = "good, with a comma";
    good.store(parsed.trace);
    {
        Settings settings;
        settings.setTrace(0, QStringLiteral("shown\nbroken\nTAVO\r\n//f[Hz]\r\n"));
        settings.setTrace(2, QString::fromStdString(good.settingsText(0)));
        settings.setValue(QStringLiteral("traces/slot4"), 17);
    }
    Settings settings;
    ui::MainWindow window{1.0};
    keepTraces(window, settings);
    const ReferenceTraces& r = window.form().analyzer().references;
    EXPECT_FALSE(r.used(0));
    EXPECT_FALSE(r.used(1));
    ASSERT_TRUE(r.used(2));
    EXPECT_EQ(r.trace(2).name, "good, with a comma");
    EXPECT_EQ(r.trace(2).values, (std::vector<double>{1, 2.5, 3}));
    EXPECT_FALSE(r.used(3));
}

} // namespace
} // namespace tavo::app
