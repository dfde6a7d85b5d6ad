/*
 * Chooses the interface language and wraps a TextTable for Qt strings. Each EnglishText method
 * converts the QString to std::string, asks the table and converts the answer back. It uses its
 * own table when built from text, and the program's built-in table otherwise.
 */
#include "ui/english.h"

#include <QLocale>

#include <string>
#include <utility>

namespace tavo::ui {

Language systemLanguage() {
    return QLocale::system().language() == QLocale::Japanese ? Language::Japanese
                                                             : Language::English;
}

QString languageCode(Language language) {
    return language == Language::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

// language is written only when the code matches; on false it keeps its previous value.
bool parseLanguage(const QString& code, Language& language) {
    if (code == QLatin1String("ja")) {
        language = Language::Japanese;
        return true;
    }
    if (code == QLatin1String("en")) {
        language = Language::English;
        return true;
    }
    return false;
}

EnglishText::EnglishText() = default;

// The given table text is parsed once here and owned, and table() then prefers it over the
// built-in one.
EnglishText::EnglishText(const QString& tableText) : own_(std::in_place, tableText.toStdString()) {}

bool EnglishText::translateLine(const QString& line, QString& english) const {
    std::string out;
    // out is converted even when no entry is found, so english always takes the table's answer.
    const bool found = table().translateLine(line.toStdString(), out);
    english = QString::fromStdString(out);
    return found;
}

QString EnglishText::translate(const QString& text) const {
    return QString::fromStdString(table().translate(text.toStdString()));
}

QStringList EnglishText::japaneseTexts() const {
    QStringList texts;
    for (const std::string& t : table().japaneseTexts()) texts << QString::fromStdString(t);
    return texts;
}

} // namespace tavo::ui
