// The name typed in the Export picture dialog decides the picture's format; the file type only
// completes a name without a picture extension.
#include "ui/picture_name.h"

#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

struct Case {
    const char* typed;
    PictureType chosen;
    const char* path;
    bool svg;
    int factor;
};

TEST(PictureName, TheExtensionDecidesAndTheTypeCompletes) {
    const Case cases[] = {
        {"/p/named.svg", PictureType::PngZoom, "/p/named.svg", true, 1},
        {"/p/named.SVG", PictureType::Png2x, "/p/named.SVG", true, 1},
        {"/p/tavo.png", PictureType::Svg, "/p/tavo.png", false, 1},
        {"/p/tavo.png", PictureType::Png2x, "/p/tavo.png", false, 2},
        {"/p/tavo.Png", PictureType::PngZoom, "/p/tavo.Png", false, 1},
        {"/p/plain", PictureType::Svg, "/p/plain.svg", true, 1},
        {"/p/plain", PictureType::Png2x, "/p/plain.png", false, 2},
        {"/p/report.jpg", PictureType::PngZoom, "/p/report.jpg.png", false, 1},
        {"/p/v1.2/shot", PictureType::PngZoom, "/p/v1.2/shot.png", false, 1},
    };
    for (const Case& c : cases) {
        const PictureName n = pictureName(QString::fromUtf8(c.typed), c.chosen);
        EXPECT_EQ(n.path.toStdString(), c.path) << c.typed;
        EXPECT_EQ(n.svg, c.svg) << c.typed;
        EXPECT_EQ(n.factor, c.factor) << c.typed;
    }
}

} // namespace
} // namespace tavo::ui
