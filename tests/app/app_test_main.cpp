/*
 * Runs every test under a QApplication: offscreen unless a platform is already set, with a fixed
 * name and version, and C number formatting.
 */
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("tavo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    QApplication app(argc, argv);
    // Set after the QApplication is built, so C number formatting is what the tests get.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
