// Captions that stay whole in their boxes: shrunk, cut short with "…" and a tooltip, or wrapped
// around the areas other labels cover.
#include "ui/fit_label.h"
#include "ui_fixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavo::ui::test {
namespace {

QFont face(int pixels) {
    QFont f("DejaVu Serif");
    f.setPixelSize(pixels);
    return f;
}

struct FitCase {
    const char* what;
    FitLabel::Fit fit;
    const char* text;
    int width;
    bool shrunk; // painted in a smaller face
    bool elided; // a line cut short, the whole caption as tooltip
};

const FitCase kFits[] = {
    {"fits", FitLabel::Fit::Shrink, "N=256 Fast", 400, false, false},
    {"a little wide", FitLabel::Fit::Shrink, "N=1024 Normal", 100, true, false},
    {"far too wide", FitLabel::Fit::Shrink, "N=1024 Normal and a great deal more", 60, true, true},
    {"name fits", FitLabel::Fit::Elide, "A←a.csv\nB←NULL", 200, false, false},
    {"long name", FitLabel::Fit::Elide, "A←a_very_long_recording_name.csv\nB←NULL", 100, false,
     true},
};

TEST(FitLabel, ShrinksOrCutsShortWithATooltip) {
    for (const FitCase& c : kFits) {
        FitLabel l(nullptr, c.fit);
        l.setFont(face(14));
        l.setText(QString::fromUtf8(c.text));
        l.resize(c.width, 60);
        l.refit();
        EXPECT_EQ(l.text(), QString::fromUtf8(c.text)) << c.what << ": the caption is kept";
        EXPECT_EQ(l.shownFont().pixelSize() < 14, c.shrunk) << c.what;
        EXPECT_EQ(l.elided(), c.elided) << c.what;
        EXPECT_EQ(l.toolTip(), c.elided ? QString::fromUtf8(c.text) : QString()) << c.what;
        const QFontMetricsF m(l.shownFont());
        for (const QString& line : l.shownLines()) {
            EXPECT_LE(m.horizontalAdvance(line), c.width + 0.01) << c.what;
            if (c.elided && line != l.text().split('\n').back()) {
                EXPECT_TRUE(line.endsWith(QChar(0x2026))) << c.what;
            }
        }
        EXPECT_GE(l.shownFont().pixelSize(), 10) << c.what << ": never below 70 %";
    }
}

// Draws the label on white and tells whether any ink falls inside r.
bool inkInside(FitLabel& l, const QRect& r) {
    QImage img(l.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    l.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

TEST(FitLabel, WrappedLinesStepAsideFromTheAreasKeptClear) {
    FitLabel l(nullptr, FitLabel::Fit::Wrap);
    l.setFont(face(12));
    l.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = l.palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l.setPalette(pal);
    l.resize(90, 300);
    l.setText("FILE:\n[ChA,ChB]\nRecorded system identification run with "
              "sysid_extended_configuration_parameters over a long time of measuring");
    const QRect clear(0, 40, 30, 30);
    ASSERT_TRUE(inkInside(l, clear)) << "the text runs there when nothing is kept clear";
    l.setKeepClear({clear});
    EXPECT_FALSE(inkInside(l, clear));
    // Lines away from the area still start at the left edge; no word is cut at the right one.
    EXPECT_TRUE(inkInside(l, QRect(0, 0, 30, 30)));
}

// Every caption of the window whole at each zoom, in the widest states the panel can reach.
class CaptionsTest : public ::testing::TestWithParam<double> {};

TEST_P(CaptionsTest, EveryCaptionIsWholeAtThisZoom) {
    FrmMain frm(GetParam());
    Analyzer& a = frm.analyzer();
    frm.findChild<QPushButton*>("cmdmethod(1)")->click();
    frm.findChild<QPushButton*>("cmdPup")->click();
    frm.findChild<QPushButton*>("cmdPup")->click();
    frm.findChild<QPushButton*>("cmdavgmode(1)")->click();
    a.panel.lblavg.caption = "AVG : pwr sp 256/256";
    a.panel.lbltrig[1].caption = "X=1023point";
    frm.sync();
    for (FitLabel* l : frm.findChildren<FitLabel*>()) {
        if (l->fit() == FitLabel::Fit::Wrap || l->text().isEmpty()) continue;
        EXPECT_FALSE(l->elided()) << l->objectName().toStdString() << ": "
                                  << l->text().toStdString();
        const QFontMetricsF m(l->shownFont());
        for (const QString& line : l->shownLines())
            EXPECT_LE(m.horizontalAdvance(line), l->contentsRect().width() + 0.01)
                << l->objectName().toStdString();
    }
    auto* method = frm.findChild<FitLabel*>("lblmethod");
    EXPECT_EQ(method->text(), "N=1024 Normal");
    EXPECT_EQ(method->shownFont(), method->font()) << "there is room: it grows, not shrinks";

    // A long file name is cut short and shown whole as a tooltip.
    const std::string name = "A←a_very_long_recording_file_name_for_the_identification_run.csv";
    a.panel.lblfilename.caption = name + "\nB←NULL";
    frm.sync();
    auto* names = frm.findChild<FitLabel*>("lblfilename");
    EXPECT_TRUE(names->elided());
    EXPECT_EQ(names->toolTip().toStdString(), name + "\nB←NULL");
    EXPECT_EQ(names->shownLines().back(), "B←NULL");

    // The file strip keeps clear of the upper screen's axis label that reaches into it.
    a.panel.lblfile.visible = true;
    a.panel.lblfile.caption = "FILE:\n[ChA,ChB]\nnotes";
    a.panel.lblf[1].caption = "256.00 msec";
    frm.sync();
    auto* strip = frm.findChild<FitLabel*>("lblfile");
    auto* axis = frm.findChild<QLabel*>("lblf(1)");
    const QRect axisInStrip =
        axis->geometry().translated(axis->parentWidget()->pos() - strip->pos());
    ASSERT_TRUE(axisInStrip.intersects(strip->rect()));
    bool kept = false;
    for (const QRect& r : strip->keepClear()) kept = kept || r.intersects(axisInStrip);
    EXPECT_TRUE(kept);
}

INSTANTIATE_TEST_SUITE_P(Zooms, CaptionsTest, ::testing::Values(1.0, 1.5, 2.25),
                         [](const auto& info) {
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

} // namespace
} // namespace tavo::ui::test
