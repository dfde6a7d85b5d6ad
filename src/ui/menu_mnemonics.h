#pragma once
// Keyboard mnemonics for every menu item: an item whose text names none gets the first of its
// letters or digits that no other item of its menu uses ("2&048"), or, when every one is
// taken or its text has none (Japanese), a free letter after it ("なし(&A)").

#include <QChar>
#include <QSet>
#include <QString>

class QMenu;
class QWidget;

namespace tavo::ui {

// The mnemonic of a text (lower case), or a null character: the character after a single '&'.
QChar mnemonicOf(const QString& text);
// The text with a mnemonic not in taken (which gains it); a text that has one keeps it.
QString withMnemonic(const QString& text, QSet<QChar>& taken);
// Gives every item of menu a mnemonic of its own, the texts' own mnemonics first.
void giveMnemonics(QMenu& menu);
// Gives the items of every menu under root their mnemonics each time the menu opens (after
// the menu's own filling; menus added under root later are not followed).
void keepMnemonics(QWidget& root);

} // namespace tavo::ui
