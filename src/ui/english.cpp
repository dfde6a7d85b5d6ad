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
        // Pieces %1 … %9, in any order.
        qsizetype from = 0;
        for (qsizetype at = e.japanese.indexOf(QLatin1Char('%'));
             at >= 0 && at + 1 < e.japanese.size();
             at = e.japanese.indexOf(QLatin1Char('%'), at + 1)) {
            const QChar digit = e.japanese[at + 1];
            if (digit < QLatin1Char('1') || digit > QLatin1Char('9')) continue;
            e.fixed << e.japanese.mid(from, at - from);
            e.pieces << digit.digitValue();
            from = at + 2;
        }
        if (!e.pieces.isEmpty()) {
            e.pattern = true;
            e.fixed << e.japanese.mid(from);
        }
        entries_.push_back(std::move(e));
    }
    // Whole lines first, then the patterns with the most fixed text, so that the longest
    // match wins ("数値が大きすぎます (%1行目)" before a shorter one).
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.pattern != b.pattern) return !a.pattern;
        return a.fixedLength() > b.fixedLength();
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
        // The fixed texts in their order, each piece the shortest stretch before the next
        // fixed text (the last one reaching to the last fixed text at the line's end).
        const QString& first = e.fixed.front();
        const QString& last = e.fixed.back();
        if (line.size() <= e.fixedLength() || !line.startsWith(first) || !line.endsWith(last))
            continue;
        const qsizetype end = line.size() - last.size();
        qsizetype at = first.size();
        QStringList found;
        bool matched = true;
        for (qsizetype i = 1; i + 1 < e.fixed.size(); ++i) {
            const qsizetype next = line.indexOf(e.fixed[i], at + 1);
            if (next < 0 || next + e.fixed[i].size() > end) {
                matched = false;
                break;
            }
            found << line.mid(at, next - at);
            at = next + e.fixed[i].size();
        }
        if (!matched || end - at < 1) continue;
        found << line.mid(at, end - at);
        english = e.english;
        for (qsizetype i = 0; i < found.size(); ++i)
            english.replace(QStringLiteral("%%1").arg(e.pieces[i]), found[i]);
        return true;
    }
    english = line;
    return false;
}

qsizetype EnglishText::Entry::fixedLength() const {
    qsizetype n = 0;
    for (const QString& f : fixed) n += f.size();
    return pattern ? n : japanese.size();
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
