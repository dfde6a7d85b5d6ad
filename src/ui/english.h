#pragma once
// The English forms of the program's Japanese texts, applied when a text is shown: the engine
// keeps its Japanese texts, and the window turns each line of a message, a caption or a help
// text into English through the one table of English forms (core/text_table.h).

#include "core/language.h"
#include "core/text_table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavo::ui {

using tavo::Language;

// Japanese for a Japanese system locale, English for every other.
Language systemLanguage();
// "ja" / "en"; and back, false when the code is neither.
QString languageCode(Language language);
bool parseLanguage(const QString& code, Language& language);

class EnglishText {
  public:
    // The table built into the program.
    EnglishText();
    // A table in the same form: lines "Japanese<TAB>English", "#" comments, "%1" for a
    // piece that is carried over.
    explicit EnglishText(const QString& tableText);

    // Each line of text in English; a line with no entry stays as it is.
    QString translate(const QString& text) const;
    // One line; false (and the line unchanged) when the table has no entry for it.
    bool translateLine(const QString& line, QString& english) const;
    // The Japanese texts of the table (for checks that every text has an English form).
    QStringList japaneseTexts() const;

  private:
    const TextTable& table() const { return own_ ? *own_ : englishTexts(); }
    std::optional<TextTable> own_;
};

} // namespace tavo::ui
