// The plotting area keeps a tick's drawing and rasterises it only when the picture is needed:
// the picture must be the very one that painting every operation at once gives.
#include "instrument/analyzer.h"
#include "ui/layout_scale.h"
#include "ui/qt_surface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

namespace tavo::ui {
namespace {

// Scale handed to every QtSurface below. The overlay check at the end multiplies a layout y of 119
// by it to find the pixel row where the yellow line must appear.
constexpr double kTwoHundred = 2.0 / kUnitsPerPixel; // pixels per layout unit at 200 %

// An analyzer on two plotting areas, drawing deferred or painting at once.
struct Instrument {
    // Members are built in declaration order, so the host and both surfaces exist before the
    // Analyzer that takes them in its constructor.
    NullHost host;
    QtSurface lower{kTwoHundred}, upper{kTwoHundred};
    Analyzer a{host, lower, upper};
    // Deferral is switched before anything is drawn, so the two instruments built by the test
    // differ in that flag alone. The same fixed sequence of calls then gives them identical
    // settings.
    explicit Instrument(bool deferred) {
        lower.setDeferred(deferred);
        upper.setDeferred(deferred);
        a.load();
        // The help test shows that cmdgs(1) switches generator B on or off and starts it off, so
        // these two clicks switch both generators on.
        a.cmdgs_click(0);
        a.cmdgs_click(1);
        a.cmdgsh_click(1); // ChB a square wave
        a.cmdgfup_click(1);
    }
};

// Sets display mode, channel and view caption for screen s directly on the analyzer, without going
// through the controls; s and ch are cast to the array index and field types.
void show(Analyzer& a, int s, const char* mode, int ch, const char* view) {
    a.dispmode[static_cast<std::size_t>(s)] = mode;
    a.dispch[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(ch);
    a.panel.lblm[static_cast<std::size_t>(s)].caption = view;
}

// One parameterised case: the name becomes the test's suffix, and setup is applied to both
// instruments alike.
struct PictureCase {
    const char* name;
    std::function<void(Analyzer&)> setup;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns -1 for images of different sizes, so an EXPECT_EQ against 0 still fails rather than
// reading past the smaller image. Otherwise it counts positions whose pixel values differ, e.g.
// two changed pixels give 2.
int differingPixels(const QImage& x, const QImage& y) {
    if (x.size() != y.size()) return -1;
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) n += x.pixel(c, r) != y.pixel(c, r);
    return n;
}

// Counts pixels that are not pure blue, qRgb(0, 0, 255). It is used to show that a matching
// picture is not simply empty.
int nonBackground(const QImage& x) {
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) n += x.pixel(c, r) != qRgb(0, 0, 255);
    return n;
}

class DeferredPicture : public ::testing::TestWithParam<PictureCase> {};

// Both instruments get the same setup and then the same four timer ticks, so any pixel difference
// can only come from deferral.
TEST_P(DeferredPicture, SameAsPaintingEachOperationAtOnce) {
    Instrument kept(true), atOnce(false);
    for (Instrument* i : {&kept, &atOnce}) GetParam().setup(i->a);
    for (int tick = 0; tick < 4; ++tick) {
        kept.a.timsmp_timer();
        atOnce.a.timsmp_timer();
    }
    // Only the last tick's drawing is kept; the earlier ticks' were cleared unpainted.
    EXPECT_GT(kept.lower.pendingOperations() + kept.upper.pendingOperations(), 0u);
    // Painting at once leaves nothing queued after the ticks, whatever the mode.
    EXPECT_EQ(atOnce.lower.pendingOperations() + atOnce.upper.pendingOperations(), 0u);
    // image() on the kept surface rasterises its queued drawing first; the check of the lower
    // queue two lines on relies on this.
    EXPECT_EQ(differingPixels(kept.lower.image(), atOnce.lower.image()), 0);
    EXPECT_EQ(differingPixels(kept.upper.image(), atOnce.upper.image()), 0);
    EXPECT_EQ(kept.lower.pendingOperations(), 0u);
    // The threshold of 500 keeps two blank pictures from passing the comparison.
    EXPECT_GT(nonBackground(kept.lower.image()), 500);
    // A further tick on a picture once rasterised.
    kept.a.timsmp_timer();
    // This tick draws on top of a picture that has already been rasterised, the case a fresh
    // surface never meets.
    atOnce.a.timsmp_timer();
    EXPECT_EQ(differingPixels(kept.lower.image(), atOnce.lower.image()), 0);
    EXPECT_EQ(differingPixels(kept.upper.image(), atOnce.upper.image()), 0);
}

// Each case's name doubles as its test-name suffix through the generator lambda that closes the
// instantiation.
INSTANTIATE_TEST_SUITE_P(Modes, DeferredPicture,
                         ::testing::Values(PictureCase{"TimeOnBoth", [](Analyzer&) {}},
                                           PictureCase{
                                               "SpecLogOverTime",
                                               [](Analyzer& a) { show(a, 1, "SPEC", 1, "MAG"); }},
                                           PictureCase{"SpecLinear",
                                                       [](Analyzer& a) {
                                                           show(a, 0, "SPEC", 0, "MAG");
                                                           show(a, 1, "SPEC", 1, "MAG");
                                                           // Turns the vertical axis linear for this case only.
                                                           a.ylog = false;
                                                       }},
                                           PictureCase{"SpecPhaseAndReal",
                                                       [](Analyzer& a) {
                                                           show(a, 0, "SPEC", 0, "PHASE");
                                                           show(a, 1, "SPEC", 1, "REAL");
                                                       }},
                                           PictureCase{"OctaveBars",
                                                       [](Analyzer& a) {
                                                           a.panel.vstrange.setValue(4);
                                                           show(a, 0, "SPEC", 0, "MAG");
                                                           show(a, 1, "SPEC", 1, "MAG");
                                                           // The log axis and octave bars are set as fields
                                                           // directly, after the range value is set through its
                                                           // control.
                                                           a.xlog = 1;
                                                           a.octave = 1;
                                                       }},
                                           PictureCase{"TransferAndCrossSpectrum",
                                                       [](Analyzer& a) {
                                                           // Channel 2 is used for every view that takes both
                                                           // channels in these cases.
                                                           show(a, 0, "XFER", 2, "MAG");
                                                           show(a, 1, "CRSP", 2, "IMAG");
                                                       }},
                                           PictureCase{"CoherenceAndCrossCorrelation",
                                                       [](Analyzer& a) {
                                                           show(a, 0, "COH", 2, "MAG");
                                                           show(a, 1, "CORR", 2, "REAL");
                                                       }},
                                           PictureCase{"NyquistAndAutoCorrelation",
                                                       [](Analyzer& a) {
                                                           show(a, 0, "nyq", 2, "");
                                                           show(a, 1, "CORR", 1, "REAL");
                                                       }},
                                           PictureCase{"LargestFrameLogAxis",
                                                       [](Analyzer& a) {
                                                           a.cmdPup_click();
                                                           a.cmdPup_click();
                                                           show(a, 1, "XFER", 2, "PHASE");
                                                           show(a, 0, "SPEC", 0, "MAG");
                                                           a.xlog = 1;
                                                       }},
                                           PictureCase{"HanningAndGain",
                                                       [](Analyzer& a) {
                                                           a.cmdwin_click(1);
                                                           a.ylogdb = 30;
                                                           show(a, 0, "SPEC", 1, "MAG");
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Any sequence of drawing, clearing and looking at the picture: after each look the picture
// is the one painted at once, including drawing that builds on a picture already shown.
TEST(DeferredPicture, RandomDrawingMatchesAtEveryLook) {
    // The kept surface keeps its default mode; only atOnce is switched to painting each operation
    // immediately.
    QtSurface kept(kTwoHundred), atOnce(kTwoHundred);
    atOnce.setDeferred(false);
    // Layout is 4692 by 1512 units. The random ranges below reach past it on every side, so
    // clipping at the edges is exercised too.
    for (QtSurface* s : {&kept, &atOnce}) s->setScaleSize(4692, 1512);
    // The fixed seed makes the sequence repeatable, and the failing step is reported so it can be
    // rerun.
    std::mt19937 rng(1234u);
    std::uniform_real_distribution<double> x(-500, 5200), y(-300, 1800);
    // The operation mix is as follows. 0 clears (1 in 20). 1 to 3 set a point. 4 to 11 draw
    // lineTo. 12 to 14 draw a line. 15 and 16 draw a box, filled only for 16. 17 draws a circle.
    // 18 does nothing. 19 only looks.
    std::uniform_int_distribution<int> op(0, 19);
    const Rgb palette[] = {colours::cyan, colours::grey, colours::yellow};
    int looks = 0;
    for (int step = 0; step < 3000; ++step) {
        const int o = op(rng);
        // All four coordinates are drawn every step, whatever the operation, before either surface
        // is touched. Both surfaces therefore get identical arguments, and the stream does not
        // depend on which operation was chosen.
        const double a = x(rng), b = y(rng), c = x(rng), d = y(rng);
        // Colour cycles cyan, grey, yellow by step number, not by random draw.
        const Rgb colour = palette[static_cast<std::size_t>(step % 3)];
        for (QtSurface* s : {&kept, &atOnce}) {
            if (o == 0)
                s->cls();
            else if (o < 4)
                s->pset(a, b, colour);
            else if (o < 12)
                s->lineTo(a, b, colour);
            else if (o < 15)
                s->line(a, b, c, d, colour);
            else if (o < 17)
                s->box(a, b, c, d, colour, o == 16);
            else if (o < 18)
                s->circle(a, b, c / 10, colour);
        }
        // Only a look compares the pictures, and the comparison forces the kept surface to
        // rasterise what it has queued.
        if (o == 19) {
            ++looks;
            ASSERT_EQ(differingPixels(kept.image(), atOnce.image()), 0) << "step " << step;
        }
    }
    // With 1 look in 20 over 3000 steps, about 150 looks are expected; more than 50 shows that
    // comparisons really ran.
    EXPECT_GT(looks, 50);
    // Drawing after the last look must also match once it is rasterised.
    EXPECT_EQ(differingPixels(kept.image(), atOnce.image()), 0);
}

// The on-screen repaint shows the kept drawing: the widget's own rendering equals the picture.
TEST(DeferredPicture, RepaintRasterisesTheKeptDrawing) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    // At this size the scale is about 626/4692 ≈ 0.133 pixel per unit. The line at y 700 falls on
    // row 93, and the filled box covers x 133 to 267 and y 13 to 187.
    s.resize(626, 202);
    s.line(0, 700, 4692, 700, colours::cyan);
    s.box(1000, 100, 2000, 1400, colours::grey, true);
    // Both operations are queued; nothing has been painted yet.
    EXPECT_EQ(s.pendingOperations(), 2u);
    // grab() renders the widget through its paint event, and that empties the queue, as the next
    // check confirms.
    const QImage shown = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(s.pendingOperations(), 0u);
    EXPECT_EQ(differingPixels(shown, s.image()), 0);
    // Column 300 (about unit 2250) lies on the full-width line at row 93.
    EXPECT_EQ(shown.pixel(300, 93), qRgb(0, 255, 255));
    // Point (200, 100) is inside the filled grey box.
    EXPECT_EQ(shown.pixel(200, 100), qRgb(128, 128, 128));
}

// Drawing that is never cleared nor looked at is rasterised in batches, not kept for ever.
TEST(DeferredPicture, KeptDrawingStaysBounded) {
    QtSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    // 200000 points are far more than the 65536 allowed in the queue. x = i % 4692 covers the
    // whole width at y 700, so column 300 of row 93 must be cyan.
    for (int i = 0; i < 200000; ++i) s.pset(i % 4692, 700, colours::cyan);
    EXPECT_LE(s.pendingOperations(), 65536u);
    EXPECT_EQ(s.image().pixel(300, 93), qRgb(0, 255, 255));
}

// Counts the repaints the toolkit makes.
class CountedSurface : public QtSurface {
  public:
    using QtSurface::QtSurface;
    // Public so the tests can read how many paint events reached the widget.
    int paints = 0;

  protected:
    // Counts first, then paints as usual, so the counted widget's picture is unchanged.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QtSurface::paintEvent(event);
    }
};

// Ticks far faster than the display asks for at most one repaint per refresh; the last
// frame still reaches the screen, and the frames between are never rasterised.
TEST(DeferredPicture, RepaintsFollowTheDisplayNotTheTicks) {
    CountedSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    s.resize(626, 202);
    s.show();
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    // For 200 ms, each pass clears, draws one line at a height that moves by frames % 1300,
    // flushes and lets events run.
    while (clock.elapsed() < 200) {
        s.cls();
        s.line(0, 100 + frames % 1300, 4692, 100 + frames % 1300, colours::cyan);
        s.flush();
        ++frames;
        QCoreApplication::processEvents();
    }
    const qint64 spent = clock.elapsed();
    // Let the last asked-for repaint come.
    while (clock.elapsed() < spent + 100) QCoreApplication::processEvents();
    EXPECT_GT(frames, 100);
    EXPECT_GE(s.paints, 2);
    // At 100 Hz a refresh comes every 10 ms. About 200 ms therefore allows at most 23 paints,
    // while well over 100 frames were drawn.
    EXPECT_LE(s.paints, static_cast<int>(spent / 10) + 3); // refresh rates up to 100 Hz
    // The final paint leaves nothing queued.
    EXPECT_EQ(s.pendingOperations(), 0u);
    const QImage shown = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(differingPixels(shown, s.image()), 0);
}

// Shape lines that stay hidden ask for no repaint however their ends move (the search lines
// follow the trace on every tick); a visible change repaints once, at the next refresh.
TEST(DeferredPicture, HiddenOverlayChangesDoNotRepaint) {
    CountedSurface s(kTwoHundred);
    s.setScaleSize(4692, 1512);
    s.resize(626, 202);
    s.show();
    // Runs events for 60 ms so repaints from show() or from earlier changes have happened before
    // paints are counted.
    auto settle = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60) QCoreApplication::processEvents();
    };
    settle();
    const int before = s.paints;
    // Value-initialised, so every overlay line but index 3 keeps its zero state.
    QtSurface::Overlay lines{};
    for (int i = 0; i < 20; ++i) {
        // The flag is false for the whole first loop, so the line moves but never shows, and no
        // paint may follow.
        lines[3] = {{0, 100.0 + i, 4680, 100.0 + i, false}, colours::yellow};
        s.setOverlay(lines, Shape{{0, 0, 100, 1512}, false});
        QCoreApplication::processEvents();
    }
    settle();
    EXPECT_EQ(s.paints, before);
    // No events run inside this loop, so the 20 visible changes must merge into a single paint.
    for (int i = 0; i < 20; ++i) {
        lines[3] = {{0, 100.0 + i, 4680, 100.0 + i, true}, colours::yellow};
        s.setOverlay(lines, Shape{{0, 0, 100, 1512}, false});
    }
    settle();
    EXPECT_EQ(s.paints, before + 1);
    const QImage shown = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The last visible change put the line at y 100 + 19 = 119 units, converted to a pixel row
    // with kTwoHundred.
    EXPECT_EQ(shown.pixel(300, static_cast<int>(119 * kTwoHundred)), qRgb(255, 255, 0));
}

} // namespace
} // namespace tavo::ui
