// The decades of a long frame's logarithmic frequency axis over the plotting area.
#include "ui_fixture.h"

#include <QLabel>

namespace tavo::ui::test {
namespace {

class DecadeLabels : public WindowTest {};

TEST_F(DecadeLabels, StandOverTheAreaOnlyWhileALongFrameIsShownOnALogarithmicAxis) {
    a.cmdspec_click(0);
    a.cmdxlog_click();
    a.setframelength(65536);
    frm.sync();
    auto* area = find<QWidget>("picfore(0)");
    const char* const texts[] = {"1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz"};
    for (int j = 0; j < 5; ++j) {
        const std::string name = "lbldecade(" + std::to_string(j) + ")";
        auto* label = find<QLabel>(name.c_str());
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisibleTo(&frm)) << name;
        EXPECT_EQ(label->text(), texts[j]);
        EXPECT_TRUE(area->geometry().contains(label->geometry())) << name;
        // A click on the text reaches the plotting area beneath it.
        EXPECT_EQ(label->parentWidget()->childAt(label->geometry().center()), area) << name;
    }
    EXPECT_FALSE(find<QLabel>("lbldecade(5)")->isVisibleTo(&frm));
    // The upper screen, off, shows none.
    EXPECT_FALSE(find<QLabel>("lbldecade(10)")->isVisibleTo(&frm));

    a.setframelength(1024);
    frm.sync();
    for (int j = 0; j < 20; ++j) {
        const std::string name = "lbldecade(" + std::to_string(j) + ")";
        EXPECT_FALSE(find<QLabel>(name.c_str())->isVisibleTo(&frm)) << name;
    }
}

} // namespace
} // namespace tavo::ui::test
