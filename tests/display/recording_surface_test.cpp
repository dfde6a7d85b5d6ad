/*
 * Checks a drawing surface that records every call as an item and also paints a coarse raster,
 * which starts blue. By default a pixel spans 12 units, so a 4692 × 1512 area gives 391 × 126
 * pixels. colourAt returns no value outside the area or for NaN. cls clears the items, the raster
 * and the current position, and counts the clear. Coordinates far off the area, or not finite, are
 * still recorded, and only the part of a shape over the area is painted. setScaleSize caps the
 * raster size, and setPixelSize changes its resolution.
 */
#include "display/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavo::test {
namespace {

using Op = RecordingSurface::Op;

class RecordingSurfaceTest : public ::testing::Test {
  protected:
    RecordingSurfaceTest() { s.setScaleSize(4692, 1512); }
    RecordingSurface s;
};

TEST_F(RecordingSurfaceTest, RasterCoversTheAreaAndStartsBlue) {
    EXPECT_EQ(s.pixelColumns(), 391); // 4692 / 12
    EXPECT_EQ(s.pixelRows(), 126);    // 1512 / 12
    EXPECT_EQ(s.colourAt(0, 0), colours::blue);
    EXPECT_EQ(s.colourAt(4691, 1511), colours::blue);
    // 4692 is one past the last valid x; a negative y is outside too.
    EXPECT_FALSE(s.colourAt(4692, 10).has_value());
    EXPECT_FALSE(s.colourAt(10, -1).has_value());
    EXPECT_FALSE(s.colourAt(std::nan(""), 10).has_value());
}

TEST_F(RecordingSurfaceTest, LinesAndPointsPaintTheirPixelsOnly) {
    s.line(0, 751, 4000, 751, colours::grey);
    s.pset(2000, 100, colours::cyan);
    EXPECT_EQ(s.colourAt(0, 751), colours::grey);
    EXPECT_EQ(s.colourAt(2345, 751), colours::grey);
    EXPECT_EQ(s.colourAt(4000, 751), colours::grey);
    // 4100 lands in pixel column 341, past column 333, which holds the line's end at 4000.
    EXPECT_EQ(s.colourAt(4100, 751), colours::blue); // past the line's end
    EXPECT_EQ(s.colourAt(2345, 700), colours::blue);
    EXPECT_EQ(s.colourAt(2000, 100), colours::cyan);
    // The current position follows the last pset, not the earlier line.
    EXPECT_EQ(s.currentX(), 2000);
    EXPECT_EQ(s.currentY(), 100);
    // A diagonal passes through its midpoint.
    s.line(0, 0, 1200, 1200, colours::yellow);
    EXPECT_EQ(s.colourAt(600, 600), colours::yellow);
    // (600, 900) lies off the diagonal, in a different pixel row.
    EXPECT_EQ(s.colourAt(600, 900), colours::blue);
}

TEST_F(RecordingSurfaceTest, BoxesOutlineOrFill) {
    s.box(100, 100, 1000, 1000, colours::grey, false);
    EXPECT_EQ(s.colourAt(100, 500), colours::grey);
    EXPECT_EQ(s.colourAt(1000, 500), colours::grey);
    EXPECT_EQ(s.colourAt(500, 100), colours::grey);
    EXPECT_EQ(s.colourAt(500, 1000), colours::grey);
    EXPECT_EQ(s.colourAt(500, 500), colours::blue);
    // A filled box with its corners in either order.
    s.box(2750, 1512, 2250, 800, colours::cyan, true);
    EXPECT_EQ(s.colourAt(2500, 1200), colours::cyan);
    // y 700 lies above the box's upper edge at 800.
    EXPECT_EQ(s.colourAt(2500, 700), colours::blue);
    EXPECT_EQ(s.items().back().op, Op::FilledBox);
}

TEST_F(RecordingSurfaceTest, ClsForgetsThePicture) {
    s.line(0, 0, 100, 100, colours::cyan);
    s.cls();
    EXPECT_TRUE(s.items().empty());
    // Each cls adds one to this count.
    EXPECT_EQ(s.clears(), 1);
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.colourAt(50, 50), colours::blue);
}

TEST_F(RecordingSurfaceTest, CircleIsPaintedOnItsRim) {
    s.circle(2341, 751, 751, colours::grey);
    // 2341 + 750 lies one unit inside the rim and still in the rim's pixel column. The centre
    // stays blue because a circle is not filled.
    EXPECT_EQ(s.colourAt(2341 + 751 - 1, 751), colours::grey);
    EXPECT_EQ(s.colourAt(2341, 751), colours::blue);
}

struct FarCase {
    double x1, y1, x2, y2;
};

class FarCoordinates : public ::testing::TestWithParam<FarCase> {};

// Off-area and absurd coordinates are recorded and never fail; the raster keeps its size
// and only the part of a line over the area is painted.
TEST_P(FarCoordinates, AreRecordedAndClipped) {
    RecordingSurface s;
    s.setScaleSize(4692, 1512);
    const FarCase c = GetParam();
    s.pset(c.x1, c.y1, colours::cyan);
    s.line(c.x1, c.y1, c.x2, c.y2, colours::cyan);
    s.lineTo(c.x1, c.y1, colours::cyan);
    s.box(c.x1, c.y1, c.x2, c.y2, colours::cyan, true);
    s.box(c.x1, c.y1, c.x2, c.y2, colours::cyan, false);
    s.circle(c.x1, c.y1, std::fabs(c.x2), colours::cyan);
    // Six drawing calls give six items: none is dropped, even for NaN, infinite or ±1e300
    // coordinates.
    EXPECT_EQ(s.items().size(), 6u);
    EXPECT_EQ(s.pixelColumns(), 391);
    EXPECT_EQ(s.pixelRows(), 126);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, FarCoordinates,
    ::testing::Values(FarCase{0, 65536, 4682, 65536}, FarCase{-65536, -65536, 65536, 65536},
                      FarCase{100, -20, 200, -20}, FarCase{-1e300, 1e300, 1e300, -1e300},
                      FarCase{0, std::nan(""), kInf, -kInf}, FarCase{4692, 1512, 1e12, 1e12}));

TEST(RecordingSurfaceRaster, LineThroughTheAreaFromFarAwayIsPaintedWhereItCrosses) {
    RecordingSurface s;
    s.setScaleSize(4692, 1512);
    // A line with both ends 65536 units off the sides is still painted across the whole width, at
    // its first and last columns.
    s.line(-65536, 751, 65536, 751, colours::cyan);
    EXPECT_EQ(s.colourAt(0, 751), colours::cyan);
    EXPECT_EQ(s.colourAt(4691, 751), colours::cyan);
    // A vertical line starting above the area is painted from row 0 down to the last row.
    s.line(100, -20, 100, 65536, colours::yellow);
    EXPECT_EQ(s.colourAt(100, 0), colours::yellow);
    EXPECT_EQ(s.colourAt(100, 1511), colours::yellow);
}

TEST(RecordingSurfaceRaster, HugeAreaDoesNotAllocateAbsurdly) {
    RecordingSurface s;
    // A 1e12 area is capped at 4096 pixels per side instead of allocating for its full size.
    s.setScaleSize(1e12, 1e12);
    EXPECT_LE(s.pixelColumns(), 4096);
    EXPECT_LE(s.pixelRows(), 4096);
    // A negative width or a NaN height leaves no raster. A later line then paints nothing, and
    // colourAt finds no pixel.
    s.setScaleSize(-5, std::nan(""));
    EXPECT_EQ(s.pixelColumns(), 0);
    s.line(0, 0, 10, 10, colours::cyan);
    EXPECT_FALSE(s.colourAt(0, 0).has_value());
}

TEST(RecordingSurfaceRaster, PixelSizeSetsTheResolution) {
    RecordingSurface s;
    s.setScaleSize(100, 50);
    // With one unit per pixel, a 100 × 50 area gives 100 × 50 pixels.
    s.setPixelSize(1);
    EXPECT_EQ(s.pixelColumns(), 100);
    EXPECT_EQ(s.pixelRows(), 50);
    s.pset(3, 4, colours::cyan);
    // (3.5, 4.5) falls in the same pixel as (3, 4), and x 4 is the next column.
    EXPECT_EQ(s.colourAt(3.5, 4.5), colours::cyan);
    EXPECT_EQ(s.colourAt(4, 4), colours::blue);
}

} // namespace
} // namespace tavo::test
