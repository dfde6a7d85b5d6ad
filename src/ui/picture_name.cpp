#include "ui/picture_name.h"

#include <QFileInfo>

namespace tavo::ui {

PictureName pictureName(const QString& path, PictureType chosen) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    PictureName name{path, false, chosen == PictureType::Png2x ? 2 : 1};
    if (suffix == QLatin1String("svg")) {
        name.svg = true;
        name.factor = 1;
    } else if (suffix != QLatin1String("png")) {
        // "report.jpg" under a PNG type becomes "report.jpg.png", never PNG data in a .jpg.
        name.svg = chosen == PictureType::Svg;
        name.path += name.svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        if (name.svg) name.factor = 1;
    }
    return name;
}

} // namespace tavo::ui
