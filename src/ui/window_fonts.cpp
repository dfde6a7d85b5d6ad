#include "ui/window_fonts.h"

#include <QFontDatabase>

namespace tavo::ui {

QStringList missingDeclaredFonts() {
    const QStringList present = QFontDatabase::families();
    QStringList missing;
    for (const DeclaredFont& f : kDeclaredFonts) {
        if (!present.contains(QString::fromLatin1(f.family), Qt::CaseInsensitive))
            missing << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.family),
                                                     QString::fromLatin1(f.package));
    }
    return missing;
}

} // namespace tavo::ui
