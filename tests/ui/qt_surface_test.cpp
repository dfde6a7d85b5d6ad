// The on-screen plotting area: picture size, colours and far-off drawing.
#include "ui/layout_scale.h"
#include "ui/qt_surface.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

// At this zoom 4692 by 1512 layout units become a 626 by 202 picture, the size the tests below
// check.
constexpr double kTwoHundred = 2.0 / kUnitsPerPixel; // pixels per layout unit at 200 %

// Only exact matches count, so pixels blended at a line's edge in another shade are left out.
int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// The picture is remade at each setScaleSize: 3576 units high gives 477 rows at the same width. A
// new picture is all background blue.
TEST(QtSurface, PictureHasTheZoomedPixelSizeAndStartsBlue) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    EXPECT_EQ(s.scaleWidth(), 4692);
    EXPECT_EQ(s.image().size(), QSize(626, 202));
    EXPECT_EQ(countColour(s.image(), qRgb(0, 0, 255)), 626 * 202);
    s.setScaleSize(4692, 3576);
    EXPECT_EQ(s.image().size(), QSize(626, 477));
}

// y 750 of 1512 units lands on row 100 of 202, and x 4680 of 4692 on column 624. line leaves the
// current point at its end.
TEST(QtSurface, LineIsDrawnInLayoutUnits) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    s.line(0, 750, 4692, 750, colours::cyan);
    EXPECT_EQ(s.currentX(), 4692);
    EXPECT_EQ(s.currentY(), 750);
    const QImage& image = s.image();
    EXPECT_EQ(image.pixel(300, 100), qRgb(0, 255, 255));
    EXPECT_GE(countColour(image, qRgb(0, 255, 255)), 600);
    s.line(4680, 750, 4680, 0, colours::grey);
    EXPECT_EQ(s.image().pixel(624, 50), qRgb(128, 128, 128));
}

TEST(QtSurface, ClsClearsToBlueAndResetsTheCurrentPoint) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    s.box(100, 100, 2000, 1000, colours::cyan, true);
    s.cls();
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(countColour(s.image(), qRgb(0, 0, 255)), 626 * 202);
}

// flush tells whether anything was drawn since the last flush. The first call clears whatever
// setScaleSize left, so the next reports false until pset draws.
TEST(QtSurface, FlushRepaintsOnlyAfterDrawing) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    s.flush();
    EXPECT_FALSE(s.flush());
    s.pset(10, 10, colours::cyan);
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.flush());
}

// The ends lie up to 65536 units outside the area. 2000 rounds of six calls must finish within a
// second, so the far-off parts cannot be drawn pixel by pixel.
TEST(QtSurface, FarOffCoordinatesAreSafeAndCheap) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2000; ++i) {
        s.line(-65536, -20, 65536, -20, colours::cyan);
        s.line(-65536, -65536, 65536, 65536, colours::cyan);
        s.lineTo(-65536, 700, colours::cyan);
        s.pset(65536, -20, colours::cyan);
        s.box(-65536, -65536, 65536, -20, colours::cyan, true);
        s.circle(65536, 65536, 10, colours::cyan);
    }
    EXPECT_LT(clock.elapsed(), 1000);
    // Only the diagonal and the line back to the left edge cross the picture.
    const int cyan = countColour(s.image(), qRgb(0, 255, 255));
    EXPECT_GT(cyan, 0);
    // The diagonal and the line back cover far less than a quarter of the picture, and row 5 near
    // the right stays blue.
    EXPECT_LT(cyan, 626 * 202 / 4);
    EXPECT_EQ(s.image().pixel(600, 5), qRgb(0, 0, 255));
}

TEST(QtSurface, OverlayShowsLinesAndTheDottedFrameOverThePicture) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    // The widget is sized to the picture, so grabbed pixels line up with picture pixels.
    s.resize(s.image().size());
    QtSurface::Overlay lines{};
    lines[0] = {{1500, 0, 1500, 4000, true}, colours::magenta};
    // The frame's left side at 3000 units is column 400. It is dotted, so green is found on some
    // rows of that column but not on all.
    Shape frame{{3000, 0, 1000, 1512}, true};
    s.setOverlay(lines, frame);
    const QImage shown = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(200, 100), qRgb(255, 0, 255));
    int green = 0;
    for (int y = 0; y < shown.height(); ++y) green += shown.pixel(400, y) == qRgb(0, 255, 0);
    EXPECT_GT(green, 20);
    EXPECT_LT(green, shown.height());
    // The picture itself keeps no trace of the shapes.
    EXPECT_EQ(s.image().pixel(200, 100), qRgb(0, 0, 255));
}

} // namespace
} // namespace tavo::ui
