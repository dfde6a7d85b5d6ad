// The window while a handler waits in a modal dialog or message box: what the panel shows,
// where the dialogs open, how they close, the timer ticks that fall due meanwhile, and the
// zoom of the boxes.
#include "modal_script.h"
#include "ui_fixture.h"

#include "ui/main_window.h"

#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace tavo::ui::test {
namespace {

QColor colourOf(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

double fontSize(const QFont& f) {
    return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
}

TEST_F(WindowTest, ThePanelShowsTheHandlersStateWhileItsDialogIsOpen) {
    // SOURCE with no file: the engine pauses and switches to the file before the dialog.
    bool checked = false;
    ModalScript script({[&](QWidget& dialog) {
        EXPECT_EQ(colourOf(find("ledstart")), rgb(colours::lampOff));
        EXPECT_EQ(colourOf(find("ledpause")), rgb(colours::lampOn));
        EXPECT_TRUE(find<QGroupBox>("frafile")->isEnabled());
        EXPECT_FALSE(find<QGroupBox>("fragene(0)")->isEnabled());
        checked = true;
        closeBox(dialog);
    }});
    find<QPushButton>("cmd_Source")->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(script.extra(), 0);
}

// The close box of either file dialog cancels it.
struct CloseCase {
    const char* button;
    const char* dialog;
    bool outcancel; // what the analyzer holds afterwards
};

class CloseBoxTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseBoxTest, TheCloseBoxIsCancel) {
    const CloseCase& c = GetParam();
    a.outcancel = false;
    a.outsel = {true, false};
    a.outfile = {"/nonexistent-folder/never.csv", ""};
    QString opened;
    ModalScript script({[&](QWidget& dialog) {
        opened = dialog.objectName();
        closeBox(dialog);
    }});
    find<QPushButton>(c.button)->click();
    ASSERT_EQ(script.done(), 1u);
    EXPECT_EQ(opened, c.dialog);
    EXPECT_EQ(script.extra(), 0) << "no message follows a cancelled dialog";
    EXPECT_EQ(a.inslot, -1);
    EXPECT_EQ(a.outcancel, c.outcancel);
    // A cancelled input dialog with no file loaded goes back to the generators.
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.nofile);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CloseBoxTest,
                         ::testing::Values(CloseCase{"cmd_Source", "FrmFile", false},
                                           CloseCase{"cmdsave", "Frmoutput", true}),
                         [](const auto& info) { return std::string(info.param.button); });

// A tick that falls due while a handler waits in a dialog or box runs once after it returns.
class DeferredTickTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeferredTickTest, ATickDueWhileAHandlerWaitsRunsOnceAfterIt) {
    // UNIT and SAVE do not pause: the generators' clock moves 0.35 s with every tick.
    ASSERT_TRUE(frm.findChild<QTimer*>("timsmp")->isActive());
    const double before = a.gentime[0];
    ModalScript script({[&](QWidget& dialog) {
        tick("timsmp");
        tick("timsmp");
        EXPECT_EQ(a.gentime[0], before) << "no tick runs inside the handler";
        static_cast<QDialog&>(dialog).reject();
    }});
    find<QPushButton>(GetParam())->click();
    ASSERT_EQ(script.done(), 1u);
    EXPECT_DOUBLE_EQ(a.gentime[0], before + 0.35);
    // Later ticks run as they come.
    tick("timsmp");
    EXPECT_DOUBLE_EQ(a.gentime[0], before + 0.7);
}

INSTANTIATE_TEST_SUITE_P(Handlers, DeferredTickTest, ::testing::Values("cmd_UNIT", "cmdsave"));

// Where the file dialogs open: at the top-left of the panel, below any title and menu bar,
// and inside the screen.
TEST(DialogPlacement, OverThePanelAndOnTheScreen) {
    MainWindow inMenuWindow(kTestZoom);
    FrmMain alone(kTestZoom);
    struct Case {
        QWidget* window;
        FrmMain* panel;
    };
    for (const Case& c : {Case{&alone, &alone}, Case{&inMenuWindow, &inMenuWindow.form()}}) {
        c.window->move(20, 30);
        c.window->show();
        const QRect available = c.window->screen()->availableGeometry();
        for (const QPoint corner : {QPoint(20, 30), available.bottomRight()}) {
            c.window->move(corner);
            QApplication::processEvents();
            QPoint place;
            QSize size;
            ModalScript script({[&](QWidget& dialog) {
                place = dialog.pos();
                size = dialog.frameGeometry().size();
                dialog.close();
            }});
            c.panel->findChild<QPushButton*>("cmdsave")->click();
            ASSERT_EQ(script.done(), 1u);
            // Top: the window's top plus its outer height less the panel's; left: half the
            // difference of the widths in.
            const QRect outer = c.window->frameGeometry();
            const QRect inner(c.panel->mapToGlobal(QPoint(0, 0)), c.panel->size());
            const QPoint rule(outer.left() + (outer.width() - inner.width()) / 2,
                              outer.top() + outer.height() - inner.height());
            EXPECT_GE(rule.y(), inner.top() - 1) << "below the title and menu bars";
            const QPoint expected(std::min(rule.x(), available.right() + 1 - size.width()),
                                  std::min(rule.y(), available.bottom() + 1 - size.height()));
            EXPECT_EQ(place, expected) << c.window->metaObject()->className();
            EXPECT_TRUE(available.contains(QRect(place, size))) << place.x() << "," << place.y();
        }
        c.window->close();
    }
}

TEST_F(WindowTest, NoContextMenuAnywhere) {
    int popups = 0;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            ++popups;
            p->close();
        }
    });
    closer.start();
    const auto rightClick = [](QWidget* w) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3),
                               w->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(w, &menu);
    };
    frm.show();
    for (const char* name : {"hssearch", "vsvrange(0)", "hsavg"}) rightClick(find(name));
    rightClick(find("lblmethod"));
    ModalScript script({[&](QWidget& dialog) {
        rightClick(dialog.findChild<QLineEdit*>("txtFileName2"));
        rightClick(dialog.findChild<QWidget*>("dirFile"));
        dialog.close();
    }});
    find<QPushButton>("cmd_Source")->click();
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(script.done(), 1u);
}

TEST_F(WindowTest, InputAndMessageBoxesFollowTheZoom) {
    const QFont plainInput = QInputDialog().font();
    QMessageBox plainBox(QMessageBox::Critical, "t", "x", QMessageBox::Ok);
    const QFont plainMessage = plainBox.font();
    const int plainIcon = plainBox.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    ModalScript script(
        {[&](QWidget& input) {
             EXPECT_NEAR(fontSize(input.font()), fontSize(plainInput) * kTestZoom, 0.51);
             auto* box = qobject_cast<QInputDialog*>(&input);
             ASSERT_NE(box, nullptr);
             box->setTextValue("-1");
             box->accept();
         },
         [&](QWidget& message) {
             auto* box = qobject_cast<QMessageBox*>(&message);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->text(), "不適当な値が入力されました");
             EXPECT_NEAR(fontSize(box->font()), fontSize(plainMessage) * kTestZoom, 0.51);
             EXPECT_EQ(box->iconPixmap().width(),
                       static_cast<int>(std::lround(plainIcon * kTestZoom)));
             box->close();
         }});
    find<QPushButton>("cmd_UNIT")->click();
    EXPECT_EQ(script.done(), 2u);
    EXPECT_EQ(script.extra(), 0);
}

} // namespace
} // namespace tavo::ui::test
