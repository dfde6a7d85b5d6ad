// Sound files in the window: a format nothing reads is named as such in the chosen language.
#include "support/keep_cwd.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tavo::ui {
namespace {

// Closes every message box that opens while `action` runs, keeping its texts and titles.
QStringList answeringBoxes(const std::function<void()>& action) {
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text() << box->windowTitle();
            box->close();
        }
    });
    poll.start();
    action();
    return seen;
}

class SoundFilesWindow : public ::testing::Test {
  protected:
    test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.0};
};

TEST_F(SoundFilesWindow, UnsupportedFormatInBothLanguages) {
    const QString path = dir.filePath("notes.flac");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1000\r\n1\r\n2\r\n");
    f.close();

    window.setLanguage(Language::English);
    QStringList seen = answeringBoxes([&] { window.openFiles({path}); });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QDir::cleanPath(path) + "\nThis file format is not supported");
    EXPECT_EQ(seen[1], "Choose data files");

    window.setLanguage(Language::Japanese);
    seen = answeringBoxes([&] { window.openFiles({path}); });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0],
              QDir::cleanPath(path) + QString::fromUtf8("\nこの形式のファイルは読み込めません"));
}

} // namespace
} // namespace tavo::ui
