// Where the file dialogs open relative to the main window, kept on the screen.
#include "ui/dialog_place.h"

#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

struct PlaceCase {
    const char* what;
    QRect outer, inner;
    QSize dialog;
    QRect available;
    QPoint place;
};

const PlaceCase kPlaces[] = {
    // Borders of 4 and a title bar of 30: the dialog's top meets the panel's top, its left
    // one border in.
    {"framed window",
     {100, 50, 708, 454},
     {104, 80, 700, 420},
     {400, 300},
     {0, 0, 1920, 1080},
     {104, 84}},
    // A menu bar of 20 more above the panel: the dialog opens below it.
    {"menu bar",
     {100, 50, 708, 474},
     {104, 100, 700, 420},
     {400, 300},
     {0, 0, 1920, 1080},
     {104, 104}},
    {"no frame", {10, 20, 700, 420}, {10, 20, 700, 420}, {400, 300}, {0, 0, 1920, 1080}, {10, 20}},
    // Near the right and bottom edges the dialog moves back onto the screen.
    {"off right",
     {1700, 50, 708, 454},
     {1704, 80, 700, 420},
     {400, 300},
     {0, 0, 1920, 1080},
     {1520, 84}},
    {"off bottom",
     {100, 900, 708, 454},
     {104, 930, 700, 420},
     {400, 300},
     {0, 0, 1920, 1040},
     {104, 740}},
    // Above or left of the screen's free area (a panel at the top, a second screen).
    {"off top left",
     {-300, -40, 708, 454},
     {-296, -10, 700, 420},
     {400, 300},
     {0, 28, 1920, 1052},
     {0, 28}},
    {"second screen",
     {2000, 100, 708, 454},
     {2004, 130, 700, 420},
     {400, 300},
     {1920, 0, 1280, 1024},
     {2004, 134}},
    // Larger than the screen: the top-left corner stays visible.
    {"too big", {100, 50, 708, 454}, {104, 80, 700, 420}, {2000, 1200}, {0, 0, 1920, 1080}, {0, 0}},
};

TEST(DialogPlace, BelowTheTitleBarAndOnTheScreen) {
    for (const PlaceCase& c : kPlaces)
        EXPECT_EQ(dialogPlace(c.outer, c.inner, c.dialog, c.available), c.place) << c.what;
}

} // namespace
} // namespace tavo::ui
