/*
 * A modal dialog for choosing where to save. Each widget action calls exactly one SaveChooser
 * handler, and most then call sync(), which copies the chooser's state back into every widget with
 * that widget's signals blocked, so the mirroring never re-enters a handler. OK closes the dialog
 * only when the chooser reports that it is closed. Every cancel path goes through reject(), so the
 * chooser always hears about it.
 */
#include "ui/frmoutput.h"

#include "instrument/save_chooser.h"
#include "ui/button_fit.h"
#include "ui/directory_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

namespace tavo::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Frmoutput::Frmoutput(SaveChooser& chooser, QWidget* parent, double zoom)
    : QDialog(parent), chooser_(chooser), scale_(zoom) {
    setObjectName("Frmoutput");
    setWindowTitle(QString::fromUtf8(SaveChooser::caption));
    setModal(true);
    setFont(scale_.zoomed(font()));
    setFixedSize(scale_.rect(0, 0, 5745, 4185).size());

    // Design units scaled by scale_; row 0 (Frame1) sits below row 1 (Frame2), and each check box
    // sits 60 units lower than its text box.
    static constexpr int kBoxTop[2] = {660, 180};
    static constexpr int kCheckTop[2] = {720, 240};
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        auto* check = new QCheckBox(QStringLiteral("Frame%1").arg(i + 1), this);
        check->setObjectName(QStringLiteral("Chfra%1").arg(i));
        check->setGeometry(scale_.rect(60, kCheckTop[i], 852, 192));
        // clicked fires only for user clicks, never for setChecked, so the tick sync() mirrors
        // from the chooser does not call this again.
        connect(check, &QCheckBox::clicked, this, [this, i](bool ticked) {
            chooser_.chfra_click(i, ticked);
            sync();
        });
        chfra_[u] = check;

        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtFileName%1").arg(i));
        box->setGeometry(scale_.rect(960, kBoxTop[i], 4632, 264));
        // Mouse presses on the box are caught by eventFilter and reported to the chooser as
        // clicks.
        box->installEventFilter(this);
        // No sync() here, so a keystroke never causes the box to be rewritten while the user
        // types.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            chooser_.txtFileName_change(i, text.toStdString());
        });
        txtFileName_[u] = box;
    }

    drvFile_ = new QComboBox(this);
    drvFile_->setObjectName("drvFile");
    drvFile_->setGeometry(scale_.rect(120, 1200, 3132, 276));
    // activated fires only for user choices; the item data holds the same drive string that sync()
    // uses as the text.
    connect(drvFile_, &QComboBox::activated, this, [this](int index) {
        chooser_.drvFile_change(drvFile_->itemData(index).toString().toStdString());
        sync();
    });

    dirFile_ = new DirectoryListView(this);
    dirFile_->setObjectName("dirFile");
    dirFile_->setGeometry(scale_.rect(120, 1620, 3132, 2064));
    connect(dirFile_, &DirectoryListView::opened, this, [this](int row) {
        chooser_.dirFile_open(row);
        sync();
    });

    filFile_ = new QListWidget(this);
    filFile_->setObjectName("filFile");
    filFile_->setGeometry(scale_.rect(3360, 1200, 2172, 2610));
    connect(filFile_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chooser_.filFile_click(item->text().toStdString());
        sync();
    });

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setGeometry(scale_.rect(240, 3840, 1332, 252));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        chooser_.cmdOK_click();
        sync();
        // If the chooser has not closed, the dialog stays open and shows whatever sync() mirrored.
        if (chooser_.closed()) accept();
    });

    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setGeometry(scale_.rect(1800, 3840, 1332, 252));
    // Routed through the reject override so the chooser learns of the cancel.
    connect(cmdCancel_, &QPushButton::clicked, this, &Frmoutput::reject);

    fitButtonCaptions(*this);
    sync();
}

// QDialog also calls this on Escape and when the window is closed, so the chooser is told in every
// case.
void Frmoutput::reject() {
    chooser_.cmdCancel_click();
    QDialog::reject();
}

bool Frmoutput::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on afterwards, so the box gets its focus and cursor as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 2; ++i) {
            if (watched == txtFileName_[static_cast<std::size_t>(i)]) {
                chooser_.txtFileName_click(i);
                sync();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frmoutput::sync() {
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const QSignalBlocker checkBlock(chfra_[u]);
        chfra_[u]->setChecked(chooser_.chfra(i));

        QLineEdit* box = txtFileName_[u];
        const QSignalBlocker boxBlock(box);
        // Rewriting an unchanged text would move the cursor while the user types.
        if (box->text() != qs(chooser_.txtFileName(i))) box->setText(qs(chooser_.txtFileName(i)));
        const Rgb c = chooser_.boxColour(i);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, QColor(c.r, c.g, c.b));
        box->setPalette(pal);
    }

    {
        const QSignalBlocker block(drvFile_);
        drvFile_->clear();
        for (const auto& d : chooser_.drives()) drvFile_->addItem(qs(d), qs(d));
        // findData returns -1 if the chooser's drive is not among the items, which leaves the
        // combo box with no selection.
        drvFile_->setCurrentIndex(drvFile_->findData(qs(chooser_.drive())));
    }
    dirFile_->showList({chooser_.dirEntries(), chooser_.dirIndex()});
    {
        const QSignalBlocker block(filFile_);
        // The list is emptied and rebuilt on every sync(), so any selection made earlier is lost.
        filFile_->clear();
        for (const auto& f : chooser_.files()) {
            filFile_->addItem(qs(f));
            // A name wider than the list shows whole as its tooltip.
            filFile_->item(filFile_->count() - 1)->setToolTip(qs(f));
        }
    }
}

} // namespace tavo::ui
