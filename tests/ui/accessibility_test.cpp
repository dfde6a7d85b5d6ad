// What assistive tools read of the window's controls: every button, scroll bar and lamp has a
// name in both languages; arrows, lamps and bars say what they are, buttons what they do.
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

QString accessibleText(QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(which) : QString();
}

TEST(Accessibility, EveryControlIsNamedInBothLanguages) {
    MainWindow window{1.0};
    window.show();
    FrmMain& form = window.form();
    for (const Language language : {Language::Japanese, Language::English}) {
        window.setLanguage(language);
        int checked = 0;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QScrollBar*>(w) ||
                                 w->objectName().startsWith(QStringLiteral("led"));
            if (!control || w->objectName().isEmpty() || !w->isVisibleTo(&form)) continue;
            EXPECT_FALSE(accessibleText(w, QAccessible::Name).trimmed().isEmpty())
                << w->objectName().toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 60);
    }

    struct Case {
        const char* control;
        const char* name;
    };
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

} // namespace
} // namespace tavo::ui
