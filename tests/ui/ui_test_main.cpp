#include "ui/window_fonts.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The widget tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strstr(argv[i], "gtest_list_tests");
    // The layout tests measure captions in the window's own fonts: without a declared family
    // they would fail on widths, far from the cause. Say the cause and run nothing.
    const QStringList missing = tavo::ui::missingDeclaredFonts();
    if (!listing && !missing.isEmpty()) {
        std::fprintf(stderr, "fonts the window declares are missing: %s; run scripts/setup.sh\n",
                     qPrintable(missing.join(", ")));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
