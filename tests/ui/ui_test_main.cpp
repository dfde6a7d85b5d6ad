#include "ui/window_fonts.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// The layout tests measure captions in the window's own fonts: without a declared family they
// would fail on widths, far from the cause. Say the cause first and run nothing.
class DeclaredFonts : public ::testing::Environment {
  public:
    void SetUp() override {
        const QStringList missing = tavo::ui::missingDeclaredFonts();
        if (!missing.isEmpty())
            FAIL() << "fonts the window declares are missing: " << missing.join(", ").toStdString()
                   << "; run scripts/setup.sh";
    }
};

} // namespace

int main(int argc, char** argv) {
    // The widget tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DeclaredFonts);
    return RUN_ALL_TESTS();
}
