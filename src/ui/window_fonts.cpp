#include "ui/window_fonts.h"

#include <QFontDatabase>

namespace tavo::ui {

QStringList missingDeclaredFonts() {
    QStringList missing;
    for (const DeclaredFont& f : kDeclaredFonts) {
        // Families with fonts from two foundries are listed as "C059 [urw]"; ask by name.
        if (!QFontDatabase::hasFamily(QString::fromLatin1(f.family)))
            missing << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.family),
                                                     QString::fromLatin1(f.package));
    }
    return missing;
}

} // namespace tavo::ui
