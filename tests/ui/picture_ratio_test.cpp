// The plotting area on a screen with more device pixels per pixel (HiDPI): the picture has that
// many more pixels, its lines are drawn at the device's resolution (no stair steps) and keep
// their width in pixels, and at half the size it is the picture of one device pixel per pixel.
// The offscreen platform has one ratio for the whole run, so the areas are given theirs.
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/layout_scale.h"
#include "ui/qt_surface.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace tavo::ui {
namespace {

constexpr double kTwoHundred = 2.0 / kUnitsPerPixel; // pixels per layout unit at 200 %
constexpr QRgb kBack = qRgb(0, 0, 255);

// Per column, the topmost row that is not background (-1: none).
std::vector<int> topEdge(const QImage& image) {
    std::vector<int> top(static_cast<std::size_t>(image.width()), -1);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != kBack) {
                top[static_cast<std::size_t>(x)] = y;
                break;
            }
    return top;
}

// The runs of columns along which the top edge stays on one row.
struct Runs {
    int count = 0;
    double meanLength = 0;
};
Runs edgeRuns(const QImage& image) {
    const std::vector<int> top = topEdge(image);
    int columns = 0, count = 0, last = -1;
    for (const int y : top) {
        if (y < 0) continue;
        ++columns;
        if (y != last) ++count;
        last = y;
    }
    return {count, count ? static_cast<double>(columns) / count : 0};
}

// How closely the picture of twice the pixels, halved, matches the picture of one: each pixel
// of the halved one is the share of its four device pixels that are drawn on.
struct Match {
    double mass = 0;         // drawn shares, summed, over the drawn pixels of the one
    double nearShare = 0;    // of the drawn shares, the part on or next to a drawn pixel
    double coveredShare = 0; // of the drawn pixels, those that have at least a quarter
};
Match halvedMatch(const QImage& one, const QImage& two) {
    const int w = one.width(), h = one.height();
    auto drawn = [&one, w, h](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && one.pixel(x, y) != kBack;
    };
    double total = 0, near = 0;
    int drawnPixels = 0, covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int lit = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) lit += two.pixel(2 * x + dx, 2 * y + dy) != kBack;
            const double share = lit / 4.0;
            total += share;
            bool nextToDrawn = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) nextToDrawn = nextToDrawn || drawn(x + dx, y + dy);
            if (nextToDrawn) near += share;
            if (drawn(x, y)) {
                ++drawnPixels;
                covered += share >= 0.25;
            }
        }
    return {drawnPixels ? total / drawnPixels : 0, total > 0 ? near / total : 0,
            drawnPixels ? static_cast<double>(covered) / drawnPixels : 0};
}

TEST(PictureRatio, ThePictureHasTheDevicePixels) {
    QtSurface s(kTwoHundred, nullptr, 2);
    s.setScaleSize(4692, 1512);
    EXPECT_EQ(s.image().size(), QSize(1252, 404));
    EXPECT_EQ(s.image().devicePixelRatio(), 2);
    // Blitted, it covers the widget's 626 x 202 pixels.
    EXPECT_EQ(s.image().deviceIndependentSize(), QSizeF(626, 202));
    EXPECT_EQ(s.pixelColumns(), 1252);
    EXPECT_EQ(s.pictureRatio(), 2);
}

TEST(PictureRatio, ASlopedLineHasTwiceTheStepsAndNoLongerOnes) {
    QtSurface one(kTwoHundred, nullptr, 1), two(kTwoHundred, nullptr, 2);
    for (QtSurface* s : {&one, &two}) {
        s->setScaleSize(4692, 1512);
        s->line(0, 200, 4692, 1300, colours::cyan);
    }
    const Runs r1 = edgeRuns(one.image()), r2 = edgeRuns(two.image());
    ASSERT_GT(r1.count, 100);
    // The edge changes row twice as often across twice the columns: each step is as long
    // in device pixels as at one device pixel per pixel. A picture of one device pixel per
    // pixel blown up would have as many steps as r1, each twice as long.
    EXPECT_NEAR(static_cast<double>(r2.count) / r1.count, 2.0, 0.2);
    EXPECT_NEAR(r2.meanLength / r1.meanLength, 1.0, 0.2);
    // The line is two device pixels thick, as thick as the one pixel of the other picture.
    std::vector<int> thickness;
    const QImage& image = two.image();
    for (int x = 100; x < 1200; x += 50) {
        int lit = 0;
        for (int y = 0; y < image.height(); ++y) lit += image.pixel(x, y) != kBack;
        thickness.push_back(lit);
    }
    for (const int t : thickness) EXPECT_TRUE(t >= 2 && t <= 3) << t;
}

// One drawing on an area of either ratio.
struct DrawingCase {
    const char* name;
    std::function<void(QtSurface&)> draw;
};
void PrintTo(const DrawingCase& c, std::ostream* os) {
    *os << c.name;
}

class HalvedPicture : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(HalvedPicture, MatchesThePictureOfOneDevicePixelPerPixel) {
    for (const bool deferred : {true, false}) {
        QtSurface one(kTwoHundred, nullptr, 1), two(kTwoHundred, nullptr, 2);
        for (QtSurface* s : {&one, &two}) {
            s->setDeferred(deferred);
            s->setScaleSize(4692, 1512);
            GetParam().draw(*s);
        }
        const Match m = halvedMatch(one.image(), two.image());
        // As much is drawn, in the same places.
        EXPECT_NEAR(m.mass, 1.0, 0.2) << (deferred ? "deferred" : "at once");
        EXPECT_GT(m.nearShare, 0.97) << (deferred ? "deferred" : "at once");
        EXPECT_GT(m.coveredShare, 0.9) << (deferred ? "deferred" : "at once");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, HalvedPicture,
    ::testing::Values(
        DrawingCase{"sloped line", [](QtSurface& s) { s.line(0, 200, 4692, 1300, colours::cyan); }},
        DrawingCase{"steep line", [](QtSurface& s) { s.line(1000, 0, 1400, 1512, colours::cyan); }},
        DrawingCase{"trace of short segments",
                    [](QtSurface& s) {
                        s.pset(0, 756, colours::yellow);
                        for (int i = 1; i <= 1000; ++i) {
                            const double x = i * 4.692;
                            s.lineTo(x, 756 + 600 * std::sin(x / 300.0), colours::yellow);
                        }
                    }},
        DrawingCase{"outline",
                    [](QtSurface& s) { s.box(300, 200, 4000, 1300, colours::grey, false); }},
        DrawingCase{"points",
                    [](QtSurface& s) {
                        for (int i = 0; i < 200; ++i)
                            s.pset(20 + i * 23.3, 100 + (i * 37 % 1300), colours::magenta);
                    }},
        DrawingCase{"circle", [](QtSurface& s) { s.circle(2300, 750, 500, colours::green); }},
        DrawingCase{"filled box",
                    [](QtSurface& s) { s.box(100, 100, 900, 700, colours::red, true); }}));

// A whole screen as the analyzer draws it: frame, grid, scale marks and traces.
TEST(PictureRatio, AnAnalyzersScreenHalvedMatchesItsPictureAtOne) {
    NullHost host;
    QtSurface lower1(kTwoHundred, nullptr, 1), upper1(kTwoHundred, nullptr, 1);
    QtSurface lower2(kTwoHundred, nullptr, 2), upper2(kTwoHundred, nullptr, 2);
    Analyzer one(host, lower1, upper1), two(host, lower2, upper2);
    for (Analyzer* a : {&one, &two}) {
        a->load();
        a->cmdgs_click(0);
        a->cmdgs_click(1);
        a->cmdgsh_click(1);
        a->cmdgsh_click(1); // ChB a triangle: sloped lines
        a->cmdgfup_click(1);
        a->timsmp_timer();
    }
    for (auto [p1, p2] : {std::pair{&lower1, &lower2}, std::pair{&upper1, &upper2}}) {
        ASSERT_EQ(p2->image().size(), p1->image().size() * 2);
        const Match m = halvedMatch(p1->image(), p2->image());
        EXPECT_NEAR(m.mass, 1.0, 0.2);
        EXPECT_GT(m.nearShare, 0.97);
        EXPECT_GT(m.coveredShare, 0.9);
    }
}

TEST(PictureRatio, AnotherRatioRenewsThePictureBlankAndTellsSo) {
    QtSurface s(kTwoHundred, nullptr, 1);
    s.setScaleSize(4692, 1512);
    s.line(0, 750, 4692, 750, colours::cyan);
    QSignalSpy renewed(&s, &QtSurface::pictureRatioChanged);
    s.setPictureRatio(1);
    EXPECT_EQ(renewed.count(), 0);
    s.setPictureRatio(2);
    EXPECT_EQ(renewed.count(), 1);
    EXPECT_EQ(s.image().size(), QSize(1252, 404));
    EXPECT_EQ(edgeRuns(s.image()).count, 0); // blank
    EXPECT_EQ(s.pendingOperations(), 0u);
    s.line(0, 750, 4692, 750, colours::cyan);
    EXPECT_EQ(s.image().pixel(600, 200), qRgb(0, 255, 255));
    EXPECT_EQ(s.image().pixel(600, 201), qRgb(0, 255, 255));
}

TEST(PictureRatio, TheFormDrawsItsScreensAnewOnAnotherRatio) {
    FrmMain form(1.5);
    QtSurface& lower = form.surface(0);
    const QSize before = lower.image().size();
    lower.setPictureRatio(2);
    EXPECT_EQ(lower.image().size(), before * 2);
    // Drawn anew once the change has been handled, not in the middle of it.
    QCoreApplication::processEvents();
    const QImage& picture = lower.image();
    int drawn = 0;
    for (int x = 0; x < picture.width(); ++x)
        drawn += picture.pixel(x, picture.height() / 2) != kBack;
    EXPECT_GT(drawn, 0);
}

} // namespace
} // namespace tavo::ui
