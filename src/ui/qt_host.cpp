/*
 * Carries out the engine's requests for message boxes, text input, file dialogs, help, beeps and
 * the busy cursor with Qt. Shown texts are translated when an English table is set, and fonts and
 * icons are zoomed by the layout scale. Before each modal dialog, mirrorPanel runs the
 * beforeModal_ callback. An OK-only message box without a file name stays registered in notice_
 * while it runs. Messages with the same title and icon that arrive meanwhile are added to its text
 * instead of opening another box.
 */
#include "ui/qt_host.h"

#include "instrument/file_chooser.h"
#include "instrument/save_chooser.h"
#include "ui/dialog_place.h"
#include "ui/english.h"
#include "ui/frm_file.h"
#include "ui/frmhelp.h"
#include "ui/frmoutput.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>

#include <cmath>

namespace tavo::ui {

namespace {

QString qtext(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon qicon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// None gives no pixmap, so fileMessage leaves the box's icon as it is.
std::optional<QStyle::StandardPixmap> qpixmap(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageIcon::None:
        break;
    }
    return std::nullopt;
}

QMessageBox::StandardButtons qbuttons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Any button other than Yes, No, Retry or OK counts as Cancel.
MessageAnswer answer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace

QtHost::QtHost(QWidget* window, const LayoutScale& scale) : window_(window), scale_(scale) {}

void QtHost::mirrorPanel() {
    // beforeModal_ is optional; without it nothing runs here.
    if (beforeModal_) beforeModal_();
}

QString QtHost::shown(const std::string& text) const {
    return english_ ? english_->translate(qtext(text)) : qtext(text);
}

void QtHost::beep() {
    ++beeps_;
    QApplication::beep();
}

MessageAnswer QtHost::message(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) {
    // A second OK-only message with the same title and icon, arriving while such a box is open and
    // on top, joins that box as a new line. It returns OK at once without waiting. For example,
    // two warnings titled "Error" show as one box with two lines.
    if (buttons == MessageButtons::Ok && notice_.box && notice_.title == title &&
        notice_.icon == icon) {
        notice_.box->setText(notice_.box->text() + QLatin1Char('\n') + shown(text));
        return MessageAnswer::Ok;
    }
    return fileMessage({}, text, title, icon, buttons);
}

MessageAnswer QtHost::fileMessage(const std::string& file, const std::string& text,
                                  const std::string& title, MessageIcon icon,
                                  MessageButtons buttons) {
    mirrorPanel();
    QMessageBox box(qicon(icon), shown(title), shown(text), qbuttons(buttons), window_);
    // The file name goes under the text, untranslated.
    if (!file.empty()) box.setInformativeText(qtext(file));
    box.setFont(scale_.zoomed(box.font()));
    if (const auto pixmap = qpixmap(icon)) {
        // The icon grows with the text.
        const int side = static_cast<int>(
            std::lround(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) *
                        scale_.zoom()));
        QPixmap picture = box.style()->standardIcon(*pixmap, nullptr, &box).pixmap(side);
        // A theme without large icons gives its largest; grow that to the size.
        if (picture.width() != side)
            picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        box.setIconPixmap(picture);
    }
    // A box with only an OK takes in the messages of its kind that come while it is open and
    // on top.
    const OpenNotice under = notice_;
    notice_ = file.empty() && buttons == MessageButtons::Ok ? OpenNotice{&box, title, icon}
                                                            : OpenNotice{};
    const int pressed = box.exec();
    notice_ = under;
    return answer(pressed);
}

std::optional<std::string> QtHost::input(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText) {
    mirrorPanel();
    QInputDialog box(window_);
    box.setFont(scale_.zoomed(box.font()));
    box.setWindowTitle(shown(title));
    box.setLabelText(shown(prompt));
    box.setTextValue(qtext(defaultText));
    // Any result other than Accepted gives no value; an accepted empty text gives an empty string.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

void QtHost::setBusy(bool busy) {
    // Override cursors stack; keep exactly one of ours on the stack while busy.
    if (busy == busy_) return;
    busy_ = busy;
    // The Esc filter starts afresh at each change of busy state.
    busyInput_.reset();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtHost::cancelRequested() {
    // Every pending event is taken, so that a key pressed meanwhile is seen, but input reaches
    // only the filter; timer ticks wait for the running handler as during a modal dialog.
    QCoreApplication::instance()->installEventFilter(&busyInput_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&busyInput_);
    return busyInput_.escPressed();
}

void QtHost::chooseInputFiles(FileChooser& chooser) {
    mirrorPanel();
    // The dialog is built at the window's zoom and placed against the window before its captions
    // are translated. exec blocks until the dialog closes.
    FrmFile dlg(chooser, window_, scale_.zoom());
    placeDialog(dlg, *window_);
    dlg.setWindowTitle(shown(FileChooser::kCaption));
    dlg.setTypeCaptions(shown(FileChooser::kTextCaption), shown(FileChooser::kSoundCaption));
    dlg.exec();
}

void QtHost::chooseSaveFiles(SaveChooser& chooser) {
    mirrorPanel();
    Frmoutput dlg(chooser, window_, scale_.zoom());
    placeDialog(dlg, *window_);
    dlg.setWindowTitle(shown(SaveChooser::caption));
    dlg.exec();
}

void QtHost::showHelp(const std::string& text) {
    // The help window is built once, parented to the window, and reused; hideHelp only hides it.
    if (!help_) help_ = new Frmhelp(scale_, window_);
    help_->showText(shown(text));
}

void QtHost::setScale(const LayoutScale& scale) {
    scale_ = scale;
    // The help window is built at its scale; the next help builds it anew.
    delete help_;
    help_ = nullptr;
}

void QtHost::hideHelp() {
    if (help_) help_->hide();
}

} // namespace tavo::ui
