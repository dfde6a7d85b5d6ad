// Lines drawn straight into the pixels light exactly the pixels the painter lights for a
// solid, width-0 pen without antialiasing: checked segment by segment on many segments of
// every kind a trace produces (and some it never should).
#include "display/thin_line.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavo::ui {
namespace {

// Both images are this size, and the generators place segment ends relative to it.
constexpr int kWidth = 48, kHeight = 36;
// The two colours differ, so a differing pixel that holds kInk in our image was lit by
// drawThinLine alone.
constexpr QRgb kBack = 0xff0000ffu, kInk = 0xff00ffffu;

// Format_RGB32 holds one 32-bit word per pixel, which is how drawThinLine is handed the bits
// below.
QImage blank() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBack);
    return image;
}

// The first pixel that differs, as text, or empty.
std::string firstDifference(const QImage& ours, const QImage& painter) {
    // A whole-image compare first; the scan runs only on a mismatch and reports the topmost, then
    // leftmost, differing pixel.
    if (ours == painter) return {};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (ours.pixel(x, y) != painter.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) +
                       (ours.pixel(x, y) == kInk ? " lit here only" : " lit by the painter only");
    return {};
}

struct Kind {
    const char* name;
    // A segment (x1, y1, x2, y2) of this kind from the generator.
    QLineF (*make)(std::mt19937_64&);
};

double uniform(std::mt19937_64& g, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(g);
}
// Rounds down to a multiple of step: with step 0.25, a draw of 3.37 gives floor(13.48) * 0.25 =
// 3.25.
double onGrid(std::mt19937_64& g, double lo, double hi, double step) {
    return std::floor(uniform(g, lo, hi) / step) * step;
}

const Kind kKinds[] = {
    {"AnywhereInside",
     [](std::mt19937_64& g) {
         return QLineF(uniform(g, 0, kWidth), uniform(g, 0, kHeight), uniform(g, 0, kWidth),
                       uniform(g, 0, kHeight));
     }},
    {"ShortTraceSteps", // a trace: under a pixel across, anything up or down
     [](std::mt19937_64& g) {
         const double x = uniform(g, 0, kWidth), y = uniform(g, 0, kHeight);
         // The vertical change of up to 20 against less than 1.2 across makes most of these
         // segments steep.
         return QLineF(x, y, x + uniform(g, 0, 1.2), y + uniform(g, -20, 20));
     }},
    {"SubPixel",
     [](std::mt19937_64& g) {
         const double x = uniform(g, 0, kWidth), y = uniform(g, 0, kHeight);
         // Both ends lie within 0.6 of each other, so a segment stays inside one pixel or crosses
         // at most one boundary in each direction.
         return QLineF(x, y, x + uniform(g, -0.6, 0.6), y + uniform(g, -0.6, 0.6));
     }},
    {"OnHalvesAndQuarters", // ties in every rounding
     [](std::mt19937_64& g) {
         // The range reaches two pixels past each edge, so some ends lie outside the picture.
         return QLineF(onGrid(g, -2, kWidth + 2, 0.25), onGrid(g, -2, kHeight + 2, 0.25),
                       onGrid(g, -2, kWidth + 2, 0.25), onGrid(g, -2, kHeight + 2, 0.25));
     }},
    {"AxisParallel",
     [](std::mt19937_64& g) {
         const double x = onGrid(g, -1, kWidth + 1, 0.5), y = onGrid(g, -1, kHeight + 1, 0.5);
         // One random bit picks horizontal or vertical; the start is on the half-pixel grid and
         // the length is up to 30 either way.
         return g() % 2 ? QLineF(x, y, x + uniform(g, -30, 30), y)
                        : QLineF(x, y, x, y + uniform(g, -30, 30));
     }},
    {"CrossingTheEdges", // cut to the picture, with the one-pixel margin
     [](std::mt19937_64& g) {
         return QLineF(uniform(g, -60, kWidth + 60), uniform(g, -60, kHeight + 60),
                       uniform(g, -60, kWidth + 60), uniform(g, -60, kHeight + 60));
     }},
    {"AlmostOnePoint",
     [](std::mt19937_64& g) {
         const double x = uniform(g, -1, kWidth + 1), y = uniform(g, -1, kHeight + 1);
         // d is between 1e-15 and 1e-9, and each coordinate gets it or 0 on its own bit, so about
         // a quarter of these segments are a single point.
         const double d = std::pow(10.0, -uniform(g, 9, 15));
         return QLineF(x, y, x + (g() % 2 ? d : 0), y + (g() % 2 ? d : 0));
     }},
    {"FarOutside",
     [](std::mt19937_64& g) {
         // Ends up to 1e7 away, far outside the 48 by 36 picture.
         return QLineF(uniform(g, -1e7, 1e7), uniform(g, -1e7, 1e7), uniform(g, -1e7, 1e7),
                       uniform(g, -1e7, 1e7));
     }},
};

class ThinLine : public ::testing::TestWithParam<Kind> {};

TEST_P(ThinLine, LightsThePixelsThePainterLights) {
    // Seeded from the kind's name, so each kind draws its own sequence, the same on every run of
    // one build.
    std::mt19937_64 g(std::hash<std::string>{}(GetParam().name));
    for (int n = 0; n < 20000; ++n) {
        const QLineF l = GetParam().make(g);
        QImage painter = blank();
        {
            // The painter lives only in this block, so its painting is finished when it is
            // destroyed, before the images are compared.
            QPainter p(&painter);
            p.setRenderHint(QPainter::Antialiasing, false);
            // A width-0 pen is Qt's cosmetic one-pixel pen; with antialiasing off, this is the
            // reference drawing.
            p.setPen(QPen(QColor::fromRgb(kInk), 0));
            p.drawLines(&l, 1);
        }
        QImage ours = blank();
        // The view is the pixel pointer, the row length in pixels (bytesPerLine / 4), then width
        // and height.
        drawThinLine({reinterpret_cast<std::uint32_t*>(ours.bits()),
                      static_cast<int>(ours.bytesPerLine() / 4), kWidth, kHeight},
                     l.x1(), l.y1(), l.x2(), l.y2(), kInk);
        const std::string diff = firstDifference(ours, painter);
        // ASSERT stops at the first failing segment and prints its ends with the first differing
        // pixel.
        ASSERT_TRUE(diff.empty()) << diff << " for the segment (" << l.x1() << ", " << l.y1()
                                  << ") – (" << l.x2() << ", " << l.y2() << ")";
    }
}

// Each instantiation is named after its kind, so a failure names the kind of segment, such as
// FarOutside.
INSTANTIATE_TEST_SUITE_P(Segments, ThinLine, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

TEST(ThinLineEdge, NonFiniteEndsDrawNothing) {
    QImage image = blank();
    // Each of the three segments has at least one end that is NaN or infinite.
    const double nan = std::nan(""), inf = HUGE_VAL;
    for (const QLineF& l : {QLineF(nan, 1, 5, 5), QLineF(1, 1, inf, 5), QLineF(-inf, 2, 3, nan)})
        drawThinLine({reinterpret_cast<std::uint32_t*>(image.bits()),
                      static_cast<int>(image.bytesPerLine() / 4), kWidth, kHeight},
                     l.x1(), l.y1(), l.x2(), l.y2(), kInk);
    // Compared with a fresh blank image: not one pixel may change.
    EXPECT_EQ(firstDifference(image, blank()), "");
}

} // namespace
} // namespace tavo::ui
