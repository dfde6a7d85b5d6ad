// View ▸ Smoothing and the transfer function's further views, through the real menu.
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// A plain item is found by its own objectName, a submenu by the objectName of its QMenu.
QAction* viewItem(MainWindow& window, const QString& name) {
    for (QAction* a : window.viewMenu()->actions()) {
        if (a->objectName() == name) return a;
        if (a->menu() && a->menu()->objectName() == name) return a;
    }
    return nullptr;
}

TEST(SmoothingMenu, ChoosesTheFractionSaveAndTheTransferViews) {
    MainWindow window{1.0};
    window.setLanguage(Language::English);
    Analyzer& a = window.form().analyzer();
    QAction* submenu = viewItem(window, QStringLiteral("mnuSmoothing"));
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->text(), QStringLiteral("Sm&oothing"));
    QMenu* smoothing = submenu->menu();
    QStringList texts;
    for (QAction* item : smoothing->actions())
        if (!item->isSeparator()) texts << item->text();
    EXPECT_EQ(texts, QStringList({"Off", "1/1 octave", "1/3 octave", "1/6 octave", "1/12 octave",
                                  "1/24 octave", "1/48 octave", "&Save smoothed"}));

    // No separator comes before these items. Index 2 is "1/3 octave", and smoothing holds the
    // fraction's denominator, 3; "Off" gives 0.
    smoothing->actions().at(2)->trigger();
    EXPECT_EQ(a.smoothing, 3);
    smoothing->actions().at(0)->trigger();
    EXPECT_EQ(a.smoothing, 0);
    QAction* save = smoothing->findChild<QAction*>(QStringLiteral("mnuSaveSmoothed"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(a.smoothsave);
    // The menu shows the analyzer's state when it opens.
    window.form().act([&a] { a.setsmoothing(12); });
    emit smoothing->aboutToShow();
    EXPECT_TRUE(smoothing->actions().at(4)->isChecked());

    QAction* delay = viewItem(window, QStringLiteral("mnuGROUPDELAY"));
    QAction* unwrapped = viewItem(window, QStringLiteral("mnuUNWRAPPED"));
    ASSERT_NE(delay, nullptr);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_EQ(delay->text(), QStringLiteral("XFER &group delay"));
    // After cmdxfer_click the transfer function is on the active screen. Each view item then sets
    // that screen's label caption to the view's name.
    window.form().act([&a] { a.cmdxfer_click(); });
    delay->trigger();
    EXPECT_EQ(a.panel.lblm[static_cast<std::size_t>(a.actscreen)].caption, "GROUPDELAY");
    unwrapped->trigger();
    EXPECT_EQ(a.panel.lblm[static_cast<std::size_t>(a.actscreen)].caption, "UNWRAPPED");
}

} // namespace
} // namespace tavo::ui
