#include "ui/english.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace tavo::ui {

Language systemLanguage() {
    return QLocale::system().language() == QLocale::Japanese ? Language::Japanese
                                                             : Language::English;
}

QString languageCode(Language language) {
    return language == Language::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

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

EnglishText::EnglishText() {
    QFile table(QStringLiteral(":/translations/tavo_en.tsv"));
    if (table.open(QIODevice::ReadOnly)) read(QString::fromUtf8(table.readAll()));
}

EnglishText::EnglishText(const QString& tableText) {
    read(tableText);
}

void EnglishText::read(const QString& tableText) {
    const QStringList lines = tableText.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) continue;
        Entry e;
        e.japanese = line.left(tab);
        e.english = line.mid(tab + 1);
        const qsizetype hole = e.japanese.indexOf(QLatin1String("%1"));
        if (hole >= 0) {
            e.pattern = true;
            e.before = e.japanese.left(hole);
            e.after = e.japanese.mid(hole + 2);
        }
        entries_.push_back(std::move(e));
    }
    // Whole lines first, then the patterns with the most fixed text, so that the longest
    // match wins ("数値が大きすぎます (%1行目)" before a shorter one).
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.pattern != b.pattern) return !a.pattern;
        return a.before.size() + a.after.size() > b.before.size() + b.after.size();
    });
}

bool EnglishText::translateLine(const QString& line, QString& english) const {
    for (const Entry& e : entries_) {
        if (!e.pattern) {
            if (line == e.japanese) {
                english = e.english;
                return true;
            }
            continue;
        }
        if (line.size() > e.before.size() + e.after.size() && line.startsWith(e.before) &&
            line.endsWith(e.after)) {
            const QString piece =
                line.mid(e.before.size(), line.size() - e.before.size() - e.after.size());
            english = e.english;
            english.replace(QLatin1String("%1"), piece);
            return true;
        }
    }
    english = line;
    return false;
}

QString EnglishText::translate(const QString& text) const {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QString english;
        translateLine(line, english);
        line = english;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList EnglishText::japaneseTexts() const {
    QStringList texts;
    for (const Entry& e : entries_) texts << e.japanese;
    return texts;
}

} // namespace tavo::ui
