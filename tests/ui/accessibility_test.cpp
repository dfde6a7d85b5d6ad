// What assistive tools read of the window's controls: every button, scroll bar and lamp has a
// name in both languages; arrows, lamps and bars say what they are, buttons what they do.
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include "instrument/analyzer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// Asks Qt's accessibility layer for the widget's interface and returns the requested text. A
// widget without one yields an empty string, so it fails the emptiness check instead of crashing.
QString accessibleText(QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(which) : QString();
}

TEST(Accessibility, EveryControlIsNamedInBothLanguages) {
    MainWindow window{1.0};
    window.show();
    FrmMain& form = window.form();
    // Both languages are checked in turn on the same window, so every name must survive the
    // switch, not only be set once at start.
    for (const Language language : {Language::Japanese, Language::English}) {
        window.setLanguage(language);
        int checked = 0;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            // A control is any button, any scroll bar, or any widget whose object name begins with
            // led, as the lamps' names do.
            const bool control = qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QScrollBar*>(w) ||
                                 w->objectName().startsWith(QStringLiteral("led"));
            // Widgets with no object name, or hidden relative to the form, are skipped and not
            // counted.
            if (!control || w->objectName().isEmpty() || !w->isVisibleTo(&form)) continue;
            // Trimming makes a name made only of spaces count as missing.
            EXPECT_FALSE(accessibleText(w, QAccessible::Name).trimmed().isEmpty())
                << w->objectName().toStdString();
            ++checked;
        }
        // The count keeps the filter from passing vacuously: more than 60 controls must be checked
        // in each language.
        EXPECT_GT(checked, 60);
    }

    struct Case {
        const char* control;
        const char* name;
    };
    // These exact English names are compared while the window is still in English, the last
    // language the loop set. The index in parentheses picks the generator or channel: 0 feeds ChA
    // and 1 feeds ChB, as the expected names show.
    for (const Case c : {Case{"cmdgfup(0)", "Raises the frequency of the generator that feeds ChA"},
                         {"cmdgvdown(1)", "Lowers the amplitude of the generator that feeds ChB"},
                         {"ledgs(1)", "Generator B power lamp"},
                         {"hsavg", "Number of averages"},
                         {"vsvrange(0)", "Vertical range of ChA"},
                         {"cmdxfer", "XFER"}}) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(accessibleText(w, QAccessible::Name), QString::fromUtf8(c.name)) << c.control;
    }
    // A button's description is its help text.
    auto* power = form.findChild<QWidget*>(QStringLiteral("cmdgs(1)"));
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(accessibleText(power, QAccessible::Description)
                    .startsWith(QStringLiteral("Switches function generator (oscillator) B")));
}

// Toggles and lamps tell their state: checkable, and checked while on or lit.
TEST(Accessibility, TogglesAndLampsReportTheirState) {
    MainWindow window{1.0};
    window.show();
    FrmMain& form = window.form();
    Analyzer& a = form.analyzer();
    // Looks a control up by object name and returns its accessible state. A missing widget or
    // interface records a failure and yields a default state, so the remaining cases still run.
    auto state = [&form](const char* control) {
        QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(control));
        EXPECT_NE(w, nullptr) << control;
        QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        EXPECT_NE(i, nullptr) << control;
        return i ? i->state() : QAccessible::State{};
    };
    struct Case {
        const char* control;
        bool checked;
    };
    // At start: YLOG on, XLOG off, both generators off, running.
    for (const Case c : {Case{"cmdylog", true},
                         {"cmdxlog", false},
                         {"cmdseaon", false},
                         {"cmdgs(0)", false},
                         {"cmdgs(1)", false},
                         {"ledgs(0)", false},
                         {"ledgs(1)", false},
                         {"ledstart", true},
                         {"ledpause", false},
                         {"cmdstart", true},
                         {"cmdpause", false}}) {
        // Every listed control must be checkable whatever its state, so its on or off state can be
        // announced.
        const QAccessible::State s = state(c.control);
        EXPECT_TRUE(s.checkable) << c.control;
        EXPECT_EQ(static_cast<bool>(s.checked), c.checked) << c.control;
    }

    // Turned over by their own handlers, the states follow.
    form.act([&a] {
        a.cmdspec_click(0); // YLOG turns on a spectrum's screen
        a.cmdylog_click();
        // Switching generator B on must also light its lamp ledgs(1), as the second list expects.
        a.cmdgs_click(1);
    });
    // Pause gets its own act call. The assert stops the test here if pausing did not take, since
    // the later expectations rest on it.
    form.act([&a] { a.cmdpause_click(); });
    ASSERT_TRUE(a.paused);
    form.act([&a] { a.cmdavgon_click(); });
    // Only the checked flag is compared now. YLOG reads off after its second toggle, cmdavgon must
    // read checked, and the start and pause pairs swap.
    for (const Case c : {Case{"cmdylog", false},
                         {"cmdavgon", true},
                         {"cmdgs(1)", true},
                         {"ledgs(1)", true},
                         {"ledstart", false},
                         {"ledpause", true},
                         {"cmdstart", false},
                         {"cmdpause", true}})
        EXPECT_EQ(static_cast<bool>(state(c.control).checked), c.checked) << c.control;
    // A plain push button stays one.
    EXPECT_FALSE(state("cmdsave").checkable);
}

// Each screen says what it shows: its function and view and the ranges of its axes.
TEST(Accessibility, EachScreenDescribesWhatItShows) {
    MainWindow window{1.0};
    window.show();
    FrmMain& form = window.form();
    Analyzer& a = form.analyzer();
    window.setLanguage(Language::English);
    form.act([&a] {
        a.cmdsecond_click();
        a.cmdspec_click(0);
    });
    // picback(1) is the upper screen and picback(0) the lower, as the expected name shows.
    QWidget* upper = form.findChild<QWidget*>(QStringLiteral("picback(1)"));
    QWidget* lower = form.findChild<QWidget*>(QStringLiteral("picback(0)"));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(accessibleText(upper, QAccessible::Name), QStringLiteral("Upper screen"));
    // A screen is no lamp: nothing about it is checkable.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(upper)->state().checkable);
    // The description is built from screen 1's own panel captions. The mode label comes first,
    // then on new lines the vertical range from lblmv to lblpv and the horizontal limit from lblf.
    const QString described = accessibleText(upper, QAccessible::Description);
    EXPECT_TRUE(described.startsWith(QString::fromStdString(a.panel.lblmode[1].caption)))
        << described.toStdString();
    EXPECT_TRUE(described.contains(
        QStringLiteral("\nVertical axis ") + QString::fromStdString(a.panel.lblmv[1].caption) +
        QStringLiteral(" to ") + QString::fromStdString(a.panel.lblpv[1].caption)))
        << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("\nHorizontal axis up to ") +
                                   QString::fromStdString(a.panel.lblf[1].caption)))
        << described.toStdString();
    // The lower screen's description must differ from the upper's, so each screen reads its own
    // captions.
    EXPECT_NE(described, accessibleText(lower, QAccessible::Description));
    window.setLanguage(Language::Japanese);
    // An empty act call runs between the switch to Japanese and the second reading. The Japanese
    // word for vertical axis must then appear in the description.
    form.act([] {});
    EXPECT_TRUE(accessibleText(upper, QAccessible::Description).contains(QStringLiteral("縦軸")));
}

} // namespace
} // namespace tavo::ui
