#pragma once
// Whether a text shown in English mode still holds Japanese characters (kana, kanji and the
// full-width forms).

#include <QString>

namespace tavo::test {

inline bool hasJapanese(const QString& s) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

} // namespace tavo::test
