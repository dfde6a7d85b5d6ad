// The window around the front panel: dropped files, the menus' zoom, language and picture
// export, and the keys.
#include "japanese_text.h"
#include "support/keep_cwd.h"
#include "ui/english.h"
#include "ui/frm_main.h"
#include "ui/frmhelp.h"
#include "ui/main_window.h"
#include "ui/picture_export.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegion>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tavo::ui {
namespace {

using test::KeepCwd;

// The file is closed when f leaves scope, so its bytes are on disk before the returned path
// reaches drop or openFiles.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A first line of 1000, then the given number of values counting 0 to 16 and over again, each
// ended by CR LF: oneColumn(3) is "1000\r\n0\r\n1\r\n2\r\n". The tests load 300 points as filelast
// 299 and reject 10 with "Data < 256".
QByteArray oneColumn(int points) {
    QByteArray s = "1000\r\n";
    for (int i = 0; i < points; ++i) s += QByteArray::number(i % 17) + "\r\n";
    return s;
}

// Answers every message box that opens while `action` runs, keeping its texts.
struct Boxes {
    // Parallel lists: entry i of each belongs to the i-th box answered.
    QStringList texts, titles;
};
// The 10 ms timer fires only while an event loop runs, which the modal box's own loop provides;
// closing the box lets that loop end so action can return. A run that opens no box returns both
// lists empty, and the timer dies with poll at return.
Boxes answeringBoxes(const std::function<void()>& action) {
    Boxes seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.texts << box->text();
            seen.titles << box->windowTitle();
            box->close();
        }
    });
    poll.start();
    action();
    return seen;
}

// Members are built in the order written and destroyed in reverse: cwd first and last, then the
// temporary folder and the window; a refers into the window's form, so it must be declared after
// window.
class MainWindowTest : public ::testing::Test {
  protected:
    KeepCwd cwd;
    QTemporaryDir dir;
    MainWindow window{1.5};
    Analyzer& a = window.form().analyzer();

    // Drops files on the window as a file manager does; false when the window refused them.
    bool drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        const QPoint at(window.width() / 2, window.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A refused drag-enter means the drop event is never sent, and the result reads false.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }
    // Depth first: a submenu's actions are searched before its own title is compared. Texts match
    // exactly, '&' and ellipsis included, and the first hit wins.
    QAction* action(QMenu* menu, const QString& text) {
        for (QAction* act : menu->actions()) {
            if (act->menu()) {
                if (QAction* inner = action(act->menu(), text)) return inner;
            }
            if (act->text() == text) return act;
        }
        return nullptr;
    }
};

// filelast is the last index of the 300 points; lblfilename lists slot A with the file's name and
// slot B as NULL, and is enabled once a file is loaded.
TEST_F(MainWindowTest, ADroppedFileLoadsAsChosenInTheDialog) {
    const QString path = writeFile(dir, "one.txt", oneColumn(300));
    ASSERT_TRUE(drop({path}));
    EXPECT_EQ(a.source, "file");
    EXPECT_EQ(a.inslot, 0);
    EXPECT_EQ(QString::fromStdString(a.infile[0]), QDir::cleanPath(path));
    EXPECT_EQ(a.filelast, 299);
    auto* names = window.form().findChild<QLabel*>("lblfilename");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->text(), QString::fromUtf8("A←one.txt\nB←NULL"));
    EXPECT_TRUE(names->isEnabled());
}

// With two files inslot reads 2, and filelast follows the first file's 300 points, not the
// second's 400.
TEST_F(MainWindowTest, TwoDroppedFilesFeedChAAndChB) {
    const QString first = writeFile(dir, "a.txt", oneColumn(300));
    const QString second = writeFile(dir, "b.txt", oneColumn(400));
    ASSERT_TRUE(drop({first, second}));
    EXPECT_EQ(a.inslot, 2);
    EXPECT_EQ(a.filelast, 299);
}

TEST_F(MainWindowTest, ABadDroppedFileShowsTheReadersMessageAndStaysOnTheGenerators) {
    const QString path = writeFile(dir, "short.txt", oneColumn(10));
    // An ASSERT inside the lambda returns only from the lambda; its failure is still recorded.
    const Boxes boxes = answeringBoxes([&] { ASSERT_TRUE(drop({path})); });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QDir::cleanPath(path) + "\nData < 256");
    EXPECT_EQ(boxes.titles[0], QString::fromUtf8("ファイルの読み込み"));
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.nofile);
}

TEST_F(MainWindowTest, MoreThanTwoFilesOrOtherDropsAreRefused) {
    const QString path = writeFile(dir, "one.txt", oneColumn(300));
    // Three files are refused already at drag-enter; a text with no URLs is refused the same way,
    // and the source stays on the generators.
    EXPECT_FALSE(drop({path, path, path}));
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(a.source, "gene");
}

TEST_F(MainWindowTest, EnglishShowsMessagesInEnglishAndJapaneseAsGiven) {
    const QString path = writeFile(dir, "bad.wav", "RIFF and nothing more");
    window.setLanguage(Language::English);
    // The path stays as given while only the message and the title follow the language.
    Boxes boxes = answeringBoxes([&] { window.openFiles({path}); });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QDir::cleanPath(path) + "\nThis WAVE file is not valid");
    EXPECT_EQ(boxes.titles[0], "Choose data files");

    window.setLanguage(Language::Japanese);
    boxes = answeringBoxes([&] { window.openFiles({path}); });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0],
              QDir::cleanPath(path) + QString::fromUtf8("\nこのWAVEファイルは無効です"));
    EXPECT_EQ(boxes.titles[0], QString::fromUtf8("ファイルの選択"));
}

struct HelpCase {
    const char* control;
    const char* japanese;
    const char* english;
};

TEST_F(MainWindowTest, RightClickHelpInEitherLanguage) {
    // japanese may be nullptr to skip that check; the English help is compared by its start only,
    // so a long text such as the IFFT one need not be written out.
    const HelpCase cases[] = {
        {"cmdstart", "数値の取り込み、演算を開始します", "Starts taking in data and computing"},
        {"cmdtime(1)", "ChBの時間軸波形を表示します", "Shows the time waveform of ChB"},
        {"cmdgs(1)", "ファンクションジェネレータ（発振器）Bの電源のON,OFFを操作します",
         "Switches function generator (oscillator) B on or off"},
        {"cmdifft", nullptr, "Inverse Fourier transform\n(Select a spectrum"},
    };
    window.show();
    for (const Language language : {Language::Japanese, Language::English}) {
        window.setLanguage(language);
        for (const HelpCase& c : cases) {
            auto* w = window.form().findChild<QWidget*>(c.control);
            ASSERT_NE(w, nullptr) << c.control;
            const QPointF at(w->width() / 2.0, w->height() / 2.0);
            // The help is read between the right-button press and its release, and the release
            // closes each case before the next press.
            QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            Frmhelp* help = window.form().host().help();
            ASSERT_NE(help, nullptr);
            const QString shown = help->lblhelp()->text();
            if (language == Language::English) {
                EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.english))) << shown.toStdString();
            } else if (c.japanese) {
                EXPECT_EQ(shown, QString::fromUtf8(c.japanese));
            }
            QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::RightButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
        }
    }
}

TEST_F(MainWindowTest, MenusFollowTheLanguage) {
    window.setLanguage(Language::English);
    EXPECT_EQ(window.fileMenu()->title(), "&File");
    EXPECT_NE(action(window.fileMenu(), QString::fromUtf8("&Open data file…")), nullptr);
    EXPECT_EQ(action(window.fileMenu(), QString::fromUtf8("&Open data file…"))->shortcut(),
              QKeySequence(QKeySequence::Open));
    window.setLanguage(Language::Japanese);
    EXPECT_EQ(window.fileMenu()->title(), QString::fromUtf8("ファイル(&F)"));
    EXPECT_NE(action(window.helpMenu(), QString::fromUtf8("English")), nullptr);
}

// The window carries the program's icon (task bars show it), drawn from the packaged SVG.
TEST_F(MainWindowTest, TheWindowCarriesTheIcon) {
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The centre pixel of a 64 × 64 rendering must not be fully transparent, so the icon draws
    // something there.
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixelColor(32, 32).alpha(), 0);
}

// The toolkit's own texts (message box buttons, the file dialog) follow the chosen language.
TEST_F(MainWindowTest, TheToolkitsButtonsFollowTheLanguage) {
    // A new message box each time, so its button texts come from the translators in force at that
    // moment.
    const auto yes = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        return box.button(QMessageBox::Yes)->text() + QLatin1Char('|') +
               box.button(QMessageBox::Cancel)->text();
    };
    window.setLanguage(Language::English);
    EXPECT_EQ(yes(), QStringLiteral("&Yes|Cancel"));
    window.setLanguage(Language::Japanese);
    const QString japanese = yes();
    EXPECT_TRUE(test::hasJapanese(japanese)) << japanese.toStdString();
    window.setLanguage(Language::Japanese); // chosen twice, still one catalogue
    // Switching back to English afterwards must restore the toolkit's English texts exactly.
    EXPECT_EQ(yes(), japanese);
    window.setLanguage(Language::English);
    EXPECT_EQ(yes(), QStringLiteral("&Yes|Cancel"));
}

TEST_F(MainWindowTest, TheZoomMenuLaysTheFormOutAgainAndRedrawsTheScreens) {
    window.show();
    QAction* z200 = action(window.viewMenu(), "200 %");
    ASSERT_NE(z200, nullptr);
    QtSurface& lower = window.form().surface(0);
    z200->trigger();
    EXPECT_DOUBLE_EQ(window.zoom(), 2.0);
    EXPECT_TRUE(z200->isChecked());
    EXPECT_EQ(window.form().size(),
              QSize(static_cast<int>(std::lround(kWindowWidth * 2 / kUnitsPerPixel)),
                    static_cast<int>(std::lround(kWindowHeight * 2 / kUnitsPerPixel))));
    // The window grows with the form under its menu bar.
    window.layout()->activate();
    // Once the layout is activated, the window must hold the form and, in height, the menu bar
    // above it.
    EXPECT_GE(window.width(), window.form().width());
    EXPECT_GE(window.height(), window.form().height() + window.menuBar()->height());
    const QSize after = lower.image().size();
    // The surface's picture is rebuilt at its scale width and height times 2 ÷ kUnitsPerPixel,
    // rounded, and the widget takes that same size.
    EXPECT_EQ(after,
              QSize(static_cast<int>(std::lround(lower.scaleWidth() * 2 / kUnitsPerPixel)),
                    static_cast<int>(std::lround(lower.scaleHeight() * 2 / kUnitsPerPixel))));
    EXPECT_EQ(lower.size(), after);
    // The picture was drawn anew: the frame of the plot is there, not a blank area.
    bool drawn = false;
    const QImage& picture = lower.image();
    // Along the middle row, any pixel other than qRgb(0, 0, 255) shows the plot was drawn; a
    // picture left blank would be that blue all across.
    for (int x = 0; x < picture.width() && !drawn; ++x)
        drawn = picture.pixel(x, picture.height() / 2) != qRgb(0, 0, 255);
    EXPECT_TRUE(drawn);
    // The analyzer carried on: a frame ticks at the new size.
    a.cmdstart_click();
    EXPECT_EQ(a.source, "gene");
}

TEST_F(MainWindowTest, StartAndPauseKeysRunTheButtonsHandlers) {
    auto* pause = window.findChild<QAction*>("keyPause");
    auto* start = window.findChild<QAction*>("keyStart");
    ASSERT_TRUE(pause && start);
    // trigger runs each action as its key would, and a.paused follows each in turn.
    EXPECT_EQ(pause->shortcut(), QKeySequence(Qt::Key_F6));
    pause->trigger();
    EXPECT_TRUE(a.paused);
    start->trigger();
    EXPECT_FALSE(a.paused);
}

TEST_F(MainWindowTest, ThePngHoldsTheScreensPixels) {
    window.show();
    // Pending layout and paint events run before the block is grabbed.
    QApplication::processEvents();
    const QString path = dir.filePath("screens.png");
    ASSERT_TRUE(exportScreensPng(window.form(), path));
    // Both images go to RGB32 so a difference in format or alpha cannot fail the comparison.
    const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
    auto* block = window.form().findChild<QWidget*>("picframe");
    ASSERT_NE(block, nullptr);
    const QImage onScreen = block->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, onScreen);
    // The plotted pictures appear in it pixel for pixel, except where a label of the screen
    // (a scale number) stands over their edge.
    for (int s = 0; s < 2; ++s) {
        QtSurface& area = window.form().surface(s);
        const QPoint origin = area.mapTo(block, QPoint(0, 0));
        const QImage plot = area.image().convertToFormat(QImage::Format_RGB32);
        // The union of the visible labels' rectangles, in block coordinates; plot pixels under
        // them are skipped.
        QRegion labels;
        for (QLabel* l : block->findChildren<QLabel*>())
            if (l->isVisible()) labels += QRect(l->mapTo(block, QPoint(0, 0)), l->size());
        int compared = 0, differing = 0;
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x) {
                if (labels.contains(origin + QPoint(x, y))) continue;
                ++compared;
                differing += written.pixel(origin + QPoint(x, y)) != plot.pixel(x, y);
            }
        // At least 90 % of the plot must have been compared, so labels cannot hide most of it;
        // with integer maths a 600 × 200 plot needs more than 108000 pixels.
        EXPECT_GT(compared, plot.width() * plot.height() * 9 / 10);
        EXPECT_EQ(differing, 0) << "screen " << s;
    }

    const QString twice = dir.filePath("screens2.png");
    ASSERT_TRUE(exportScreensPng(window.form(), twice, 2));
    const QImage big = QImage(twice).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(big.size(), block->size() * 2);
    // At twice the size the zero line of the lower screen is drawn anew one pixel thin, not
    // as a doubled row of the window's pixels.
    QtSurface& lower = window.form().surface(0);
    // The top middle of the lower screen, mapped into the block and doubled into the big image's
    // pixels.
    const QPoint centre = lower.mapTo(block, QPoint(lower.width() / 2, 0)) * 2;
    int thickest = 0, run = 0;
    for (int y = centre.y(); y < centre.y() + lower.height() * 2; ++y) {
        // run counts consecutive non-blue pixels down that column and thickest keeps the longest;
        // a line copied by doubling rows would give 2.
        run = big.pixel(centre.x(), y) != qRgb(0, 0, 255) ? run + 1 : 0;
        thickest = std::max(thickest, run);
    }
    EXPECT_EQ(thickest, 1);
}

TEST_F(MainWindowTest, TheSvgIsADrawingOfTheScreenBlock) {
    window.show();
    const QString path = dir.filePath("screens.svg");
    ASSERT_TRUE(exportScreensSvg(window.form(), path));
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    // The view box is the block's size at 1:1.
    EXPECT_EQ(svg.viewBox(),
              QRect(QPoint(0, 0), window.form().findChild<QWidget*>("picframe")->size()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray drawing = f.readAll();
    // The labels are text in it, the traces lines in the trace colour, and no picture
    // stands in for them.
    EXPECT_TRUE(drawing.contains("Window : RECT"));
    EXPECT_TRUE(drawing.contains("#00ffff"));
    EXPECT_FALSE(drawing.contains("<image"));
}

TEST_F(MainWindowTest, AnUnwritablePictureReportsFailure) {
    // A folder that does not exist makes the export return false.
    EXPECT_FALSE(exportScreensPng(window.form(), dir.filePath("no/such/folder/x.png")));
}

} // namespace
} // namespace tavo::ui
