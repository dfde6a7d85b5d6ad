/*
 * Builds a fixed-size file dialog from design-unit rectangles scaled by LayoutScale: three channel
 * rows (a lamp frame, a button and a name box), a drive list, a directory view, a file list, OK
 * and Cancel, and three file-type options. Each user action goes to the FileChooser handler of the
 * same name, and most are followed by after(), which copies the chooser's state back into the
 * widgets through sync() and accepts the dialog once the chooser reports itself closed. sync()
 * writes with signals blocked, so mirroring state never re-enters the chooser.
 */
#include "ui/frm_file.h"

#include "instrument/file_chooser.h"
#include "ui/button_fit.h"
#include "ui/directory_list_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tavo::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor qcolour(Rgb c) {
    return {c.r, c.g, c.b};
}

void setBack(QWidget* w, Rgb c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, qcolour(c));
    pal.setColor(QPalette::Base, qcolour(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Rebuilds the list only when its names differ from the chooser's, so an unchanged list keeps its
// existing items and current row instead of being cleared on every sync.
void setItems(QListWidget* list, const std::vector<std::string>& items) {
    QStringList texts;
    for (const auto& s : items) texts << qs(s);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    if (shown != texts) {
        list->clear();
        list->addItems(texts);
        // A name wider than the list shows whole as its tooltip.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setToolTip(list->item(i)->text());
    }
}

} // namespace

FrmFile::FrmFile(FileChooser& chooser, QWidget* parent, double zoom)
    : QDialog(parent), chooser_(chooser), scale_(zoom) {
    setObjectName("FrmFile");
    setWindowTitle(FileChooser::kCaption);
    setFont(scale_.zoomed(font()));
    setFixedSize(scale_.rect(0, 0, 5745, 4185).size());
    // Row 2 (both channels) sits at the top, above rows 0 and 1; its button is twice as wide and
    // its name box starts further right to make room.
    static const int tops[3] = {600, 960, 120};
    static const char* const captions[3] = {"ChA", "ChB", "ChA, ChB"};
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        auto* led = new QFrame(this);
        led->setObjectName(QString("ledch%1").arg(i));
        led->setGeometry(scale_.rect(120, tops[i], 132, 132));
        ledch_[u] = led;
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(QString("cmdch%1").arg(i));
        button->setGeometry(scale_.rect(240, tops[i], i == 2 ? 1212 : 612, 252));
        button->setAutoDefault(false);
        // i is captured by value, so each button reports its own channel index.
        connect(button, &QPushButton::clicked, this, [this, i] {
            chooser_.cmdch_click(i);
            after();
        });
        cmdch_[u] = button;
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("txtFileName%1").arg(i));
        box->setGeometry(i == 2 ? scale_.rect(1560, 120, 3972, 264)
                                : scale_.rect(960, tops[i], 4572, 264));
        // The dialog filters this box's events so that a mouse press in it reaches the chooser as
        // a click (see eventFilter).
        box->installEventFilter(this);
        // textEdited fires only for the user's typing, not for setText, so sync() writing the
        // chooser's text back does not forward it again; this handler also skips after().
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            chooser_.txtFileName_change(i, text.toStdString());
        });
        txtFileName_[u] = box;
    }

    drvFile_ = new QComboBox(this);
    drvFile_->setObjectName("drvFile");
    drvFile_->setGeometry(scale_.rect(120, 1320, 3132, 276));
    connect(drvFile_, &QComboBox::activated, this, [this](int index) {
        chooser_.drvFile_change(index);
        after();
    });
    dirFile_ = new DirectoryListView(this);
    dirFile_->setObjectName("dirFile");
    dirFile_->setGeometry(scale_.rect(120, 1800, 3132, 1860));
    connect(dirFile_, &DirectoryListView::opened, this, [this](int row) {
        chooser_.dirFile_open(row);
        after();
    });
    filFile_ = new QListWidget(this);
    filFile_->setObjectName("filFile");
    filFile_->setGeometry(scale_.rect(3360, 1320, 2172, 2250));
    // The chooser works with row numbers, so the clicked item is turned into its row.
    connect(filFile_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chooser_.filFile_click(filFile_->row(item));
        after();
    });

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setGeometry(scale_.rect(240, 3780, 1332, 252));
    // OK is the default button, so Enter presses it; the others have auto-default off so that
    // having the focus does not steal Enter.
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        chooser_.cmdOK_click();
        after();
    });
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setGeometry(scale_.rect(1800, 3780, 1332, 252));
    cmdCancel_->setAutoDefault(false);
    // Cancel runs reject(), the same path as Esc and the close box.
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmFile::reject);

    optascii_ = new QRadioButton(FileChooser::kTextCaption, this);
    optascii_->setObjectName("optascii");
    optascii_->setGeometry(scale_.rect(3600, 3840, 732, 180));
    optwave_ = new QRadioButton("WAVE", this);
    optwave_->setObjectName("optwave");
    optwave_->setGeometry(scale_.rect(4500, 3840, 792, 180));
    // Beside the two given types, under the file list that it fills.
    optsound_ = new QRadioButton(FileChooser::kSoundCaption, this);
    optsound_->setObjectName("optsound");
    optsound_->setGeometry(scale_.rect(3600, 3600, 1932, 180));
    // The group makes the three options mutually exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(optascii_);
    group->addButton(optwave_);
    group->addButton(optsound_);
    connect(optascii_, &QRadioButton::clicked, this, [this] {
        chooser_.optascii_click();
        after();
    });
    connect(optwave_, &QRadioButton::clicked, this, [this] {
        chooser_.optwave_click();
        after();
    });
    connect(optsound_, &QRadioButton::clicked, this, [this] {
        chooser_.optsound_click();
        after();
    });
    // Runs after every button exists; setTypeCaptions runs it again because new captions change
    // the widths needed.
    fitButtonCaptions(*this);
    sync();
}

void FrmFile::setTypeCaptions(const QString& text, const QString& sound) {
    optascii_->setText(text);
    optsound_->setText(sound);
    fitButtonCaptions(*this);
}

void FrmFile::reject() {
    // The chooser hears Cancel before the dialog closes.
    chooser_.cmdCancel_click();
    QDialog::reject();
}

bool FrmFile::eventFilter(QObject* watched, QEvent* event) {
    // A press in any of the three name boxes counts as a click on that channel; the event still
    // passes on, so the box takes the focus as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i) {
            if (watched == txtFileName_[static_cast<std::size_t>(i)]) {
                chooser_.txtFileName_click(i);
                after();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmFile::after() {
    sync();
    // The dialog closes only when the chooser itself has set closed, for example after OK.
    if (chooser_.closed) accept();
}

void FrmFile::sync() {
    for (std::size_t i = 0; i < 3; ++i) {
        setBack(ledch_[i], chooser_.ledch[i]);
        const QSignalBlocker block(txtFileName_[i]);
        const QString text = qs(chooser_.txtFileName[i].text);
        // Text is replaced only when it differs, so a box the user is typing in keeps its cursor.
        if (txtFileName_[i]->text() != text) txtFileName_[i]->setText(text);
        setBack(txtFileName_[i], chooser_.txtFileName[i].back);
    }
    {
        const QSignalBlocker block(drvFile_);
        QStringList drives;
        for (const auto& d : chooser_.drives) drives << qs(d);
        QStringList shown;
        for (int i = 0; i < drvFile_->count(); ++i) shown << drvFile_->itemText(i);
        if (shown != drives) {
            drvFile_->clear();
            drvFile_->addItems(drives);
        }
        drvFile_->setCurrentIndex(chooser_.drive);
        drvFile_->setToolTip(qs(chooser_.dirPath));
    }
    {
        const QSignalBlocker block(dirFile_);
        // The view gets the entries together with the chooser's current index in one call.
        dirFile_->showList({chooser_.dirEntries, chooser_.dirIndex});
    }
    {
        const QSignalBlocker block(filFile_);
        setItems(filFile_, chooser_.files);
    }
    const QSignalBlocker a(optascii_), w(optwave_), o(optsound_);
    optascii_->setChecked(chooser_.optascii);
    // WAVE has no flag of its own: it is checked exactly when neither the text nor the sound
    // option is.
    optwave_->setChecked(!chooser_.optascii && !chooser_.optsound);
    optsound_->setChecked(chooser_.optsound);
}

} // namespace tavo::ui
