// Every menu item can be reached from the keyboard: in both languages each item of every menu
// has its own mnemonic, none shared within a menu.
#include "ui/main_window.h"
#include "ui/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

void checkMenu(QMenu* menu, const QString& path, QStringList& faults) {
    emit menu->aboutToShow(); // menus that fill themselves when opened
    QHash<QChar, QString> taken;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible()) continue;
        const QString text = item->menu() ? item->menu()->title() : item->text();
        const QChar key = mnemonicOf(text);
        if (key.isNull()) {
            faults << path + QStringLiteral(" ▸ ") + text + QStringLiteral(": no mnemonic");
        } else if (taken.contains(key)) {
            faults << path + QStringLiteral(" ▸ ") + text + QStringLiteral(": ") + key +
                          QStringLiteral(" also in ") + taken[key];
        } else {
            taken.insert(key, text);
        }
        if (item->menu()) checkMenu(item->menu(), path + QStringLiteral(" ▸ ") + text, faults);
    }
}

TEST(MenuMnemonics, EveryItemHasItsOwnInBothLanguages) {
    MainWindow window{1.0};
    for (const Language language : {Language::Japanese, Language::English}) {
        window.setLanguage(language);
        QStringList faults;
        QHash<QChar, QString> bar;
        for (QAction* top : window.menuBar()->actions()) {
            if (!top->isVisible() || !top->menu()) continue;
            const QChar key = mnemonicOf(top->text());
            if (key.isNull() || bar.contains(key))
                faults << top->text() + QStringLiteral(": menu bar mnemonic missing or shared");
            bar.insert(key, top->text());
            checkMenu(top->menu(), top->text(), faults);
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Texts without a key get the first free letter or digit of their own, or a free letter after
// them; an ampersand written "&&" is not a key.
TEST(MenuMnemonics, ATextWithoutAKeyGetsAFreeOne) {
    struct Case {
        const char* text;
        const char* given;
    };
    QSet<QChar> taken{QLatin1Char('2'), QLatin1Char('a')};
    for (const Case c : {Case{"256", "2&56"},
                         {"2048", "2&048"},
                         {"A&&B", "A&&&B"},
                         {"Save &as", "Save &as"},
                         {"なし", "なし(&C)"},
                         {"校正…", "校正(&D)…"},
                         {"505", "505 (&E)"}})
        EXPECT_EQ(withMnemonic(QString::fromUtf8(c.text), taken).toStdString(), c.given) << c.text;
}

} // namespace
} // namespace tavo::ui
