// Esc stops a long reading: the window takes the key while a handler runs under the busy
// pointer, keeps every other input from the controls, and a stopped reading changes nothing.
#include "files/text_file_scan.h"
#include "support/keep_cwd.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

void postKey(QWidget* to, int key, const QString& text = QString()) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

TEST(BusyCancel, EscIsSeenAndOtherKeysNeverReachTheControls) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QtHost host(&window, LayoutScale(1));
    host.setBusy(true);
    postKey(edit, Qt::Key_A, "a");
    EXPECT_FALSE(host.cancelRequested());
    postKey(edit, Qt::Key_Escape);
    EXPECT_TRUE(host.cancelRequested());
    EXPECT_TRUE(host.cancelRequested()); // until the pointer goes
    host.setBusy(false);
    EXPECT_TRUE(edit->text().isEmpty());

    // A new busy spell starts without the old Esc, and outside the questions keys work.
    host.setBusy(true);
    EXPECT_FALSE(host.cancelRequested());
    host.setBusy(false);
    postKey(edit, Qt::Key_B, "b");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), "b");
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

bool drop(QWidget& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

// A long file of description dropped on the window, Esc pressed while it is looked at: the
// loaded file stays, the START click made meanwhile is dropped, and the pointer is back.
TEST(BusyCancel, EscStopsADroppedFileAndTheLoadedOneStays) {
    test::KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.5};
    Analyzer& a = window.form().analyzer();
    QByteArray old = "2000\r\n";
    for (int i = 0; i < 300; ++i) old += QByteArray::number(i + 7) + "\r\n";
    ASSERT_TRUE(drop(window, writeFile(dir, "old.txt", old)));
    ASSERT_FALSE(a.nofile);
    ASSERT_TRUE(a.paused);

    QByteArray notes;
    while (notes.size() < static_cast<qsizetype>(2 * kCancelPollBytes))
        notes += "a long description without a single number in it\r\n";
    const QString path = writeFile(dir, "notes.txt", notes);
    auto* start = window.form().findChild<QPushButton*>("cmdstart");
    ASSERT_NE(start, nullptr);
    QCoreApplication::postEvent(start,
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                start->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(start,
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                start->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
    postKey(&window, Qt::Key_Escape);
    // A reading that went on would end in a message box: close it rather than wait.
    int boxes = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->close();
        }
    });
    closer.start();
    ASSERT_TRUE(drop(window, path));
    closer.stop();

    EXPECT_EQ(boxes, 0);

    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filedata(299, 0), 306);
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(a.infile[0])),
              QDir::cleanPath(dir.filePath("old.txt")));
    EXPECT_FALSE(a.nofile);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace tavo::ui
