#pragma once
// The English forms of the program's Japanese texts, applied when a text is shown: the engine
// keeps its Japanese texts, and the window turns each line of a message, a caption or a help
// text into English through the table in translations/.

#include <QString>
#include <QStringList>

#include <vector>

namespace tavo::ui {

enum class Language { Japanese, English };

// Japanese for a Japanese system locale, English for every other.
Language systemLanguage();
// "ja" / "en"; and back, false when the code is neither.
QString languageCode(Language language);
bool parseLanguage(const QString& code, Language& language);

class EnglishText {
  public:
    // Reads the table built into the program.
    EnglishText();
    // Reads a table in the same form: lines "Japanese<TAB>English", "#" comments, "%1" for a
    // piece that is carried over.
    explicit EnglishText(const QString& tableText);

    // Each line of text in English; a line with no entry stays as it is.
    QString translate(const QString& text) const;
    // One line; false (and the line unchanged) when the table has no entry for it.
    bool translateLine(const QString& line, QString& english) const;
    // The Japanese texts of the table (for checks that every text has an English form).
    QStringList japaneseTexts() const;

  private:
    struct Entry {
        QString japanese, english;
        // The fixed texts around the pieces %1, %2, … carried over (one more than the pieces),
        // and each piece's number in the order the pieces stand.
        QStringList fixed;
        QList<int> pieces;
        bool pattern = false;
        qsizetype fixedLength() const;
    };
    void read(const QString& tableText);
    std::vector<Entry> entries_;
};

} // namespace tavo::ui
