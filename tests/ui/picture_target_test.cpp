// Exporting a picture to a name that is a pipe, or over an old picture on a full disk: the
// pipe is refused at once (the window never waits for a reader), and the old picture keeps
// every byte.
#include "support/keep_cwd.h"
#include "support/small_disk.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/picture_export.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace tavo::ui {
namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Format {
    const char* name;
    std::function<bool(FrmMain&, const QString&, int*)> write;
};

const Format kFormats[] = {
    {"png", [](FrmMain& f, const QString& p, int* e) { return exportScreensPng(f, p, 1, e); }},
    {"png at twice the size",
     [](FrmMain& f, const QString& p, int* e) { return exportScreensPng(f, p, 2, e); }},
    {"svg", [](FrmMain& f, const QString& p, int* e) { return exportScreensSvg(f, p, e); }},
};

class PictureTarget : public ::testing::Test {
  protected:
    test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.5};
};

TEST_F(PictureTarget, APipeIsRefusedWithoutWaitingForAReader) {
    const std::string pipe = dir.filePath(QStringLiteral("screens.png")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    for (const Format& f : kFormats) {
        int error = -1;
        // Were the pipe opened for writing, this would wait here for ever.
        EXPECT_FALSE(f.write(window.form(), QString::fromStdString(pipe), &error)) << f.name;
        EXPECT_EQ(error, 75) << f.name;
        struct stat st {};
        ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << f.name;
    }
}

TEST_F(PictureTarget, AFullDiskKeepsTheOldPicture) {
    test::SmallDisk disk(dir.filePath(QStringLiteral("disk")).toStdString(), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small file system needs root: " << std::strerror(disk.error());
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::blue);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "PNG"));
    const std::string old(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    const std::string target = disk.file("screens.png");
    std::ofstream(target, std::ios::binary) << old;
    disk.fill();
    for (const Format& f : kFormats) {
        int error = -1;
        EXPECT_FALSE(f.write(window.form(), QString::fromStdString(target), &error)) << f.name;
        EXPECT_EQ(error, 61) << f.name;
        EXPECT_EQ(bytesOf(target), old) << f.name;
        EXPECT_EQ(disk.entries(), (std::vector<std::string>{"filler", "screens.png"})) << f.name;
    }
}

} // namespace
} // namespace tavo::ui
