/*
 * Gives menu items keyboard mnemonics. mnemonicOf reads the mnemonic a text already marks, and
 * withMnemonic picks one that is not in a shared set of taken lower-case characters. giveMnemonics
 * runs both over one menu's items: it first collects every mnemonic the texts already carry, then
 * fills in the rest in menu order. keepMnemonics hooks that pass to each menu's opening.
 */
#include "ui/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tavo::ui {

namespace {

// Only ASCII letters and digits can be marked in place; any other character, such as Japanese
// text, leads to the appended form.
bool typeable(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

} // namespace

QChar mnemonicOf(const QString& text) {
    // The bound i + 1 < size ignores a lone '&' at the end. For "A&&B" the pair is skipped and the
    // result is null; for "&&&Save" the result is 's'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
        ++i; // "&&" stands for an ampersand
    }
    return {};
}

QString withMnemonic(const QString& text, QSet<QChar>& taken) {
    if (const QChar own = mnemonicOf(text); !own.isNull()) {
        taken.insert(own);
        return text;
    }
    // This loop runs only for a text with no mnemonic, so each '&' here begins "&&" or ends the
    // text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&')) {
            ++i; // an ampersand written "&&"
            continue;
        }
        if (!typeable(c) || taken.contains(c.toLower())) continue;
        taken.insert(c.toLower());
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    // A free letter after the text (before a closing "…"), the way Japanese menus write it.
    for (char16_t l = u'a'; l <= u'z'; ++l) {
        const QChar c(l);
        if (taken.contains(c)) continue;
        taken.insert(c);
        const QString key = QStringLiteral("(&") + c.toUpper() + QLatin1Char(')');
        const bool ellipsis = text.endsWith(QChar(0x2026));
        const QString body = ellipsis ? text.chopped(1) : text;
        const bool latin = !body.isEmpty() && body.back().unicode() < 128;
        return body + (latin ? QStringLiteral(" ") : QString()) + key +
               (ellipsis ? QString(QChar(0x2026)) : QString());
    }
    return text;
}

void giveMnemonics(QMenu& menu) {
    QSet<QChar> taken;
    const QList<QAction*> items = menu.actions();
    auto textOf = [](QAction* a) { return a->menu() ? a->menu()->title() : a->text(); };
    // Submenu titles count too, so a later item never takes a letter that an earlier item already
    // marks.
    for (QAction* a : items)
        if (const QChar own = mnemonicOf(textOf(a)); !own.isNull()) taken.insert(own);
    for (QAction* a : items) {
        if (a->isSeparator()) continue;
        const QString text = textOf(a);
        if (!mnemonicOf(text).isNull()) continue;
        const QString given = withMnemonic(text, taken);
        if (a->menu())
            a->menu()->setTitle(given);
        else
            a->setText(given);
    }
}

void keepMnemonics(QWidget& root) {
    // Only menus that exist now are connected. Each opening works the mnemonics out again, so
    // items whose texts have changed since are covered.
    for (QMenu* menu : root.findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { giveMnemonics(*menu); });
}

} // namespace tavo::ui
