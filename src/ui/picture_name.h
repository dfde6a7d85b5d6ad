#pragma once
// What a name typed in the Export picture dialog asks for: the name's extension decides the
// format, whichever file type the dialog shows; the file type only completes a name that has
// no picture extension.

#include <QString>

namespace tavo::ui {

// The dialog's file types, in the order it lists them.
enum class PictureType { PngZoom, Png2x, Svg };

struct PictureName {
    QString path;
    bool svg = false;
    int factor = 1; // PNG only: 1 = the window's own pixels, 2 = drawn at twice the size
};

// ".png" or ".svg" (any case) at the end of path decides the format; the 2× type keeps its
// factor for a PNG name. Any other name gets the chosen type's extension appended.
PictureName pictureName(const QString& path, PictureType chosen);

} // namespace tavo::ui
