#include "ui/qt_host.h"

#include "files/file_chooser.h"
#include "files/save_chooser.h"
#include "ui/english.h"
#include "ui/frm_file.h"
#include "ui/frmhelp.h"
#include "ui/frmoutput.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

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

QString QtHost::shown(const std::string& text) const {
    return english_ ? english_->translate(qtext(text)) : qtext(text);
}

void QtHost::beep() {
    ++beeps_;
    QApplication::beep();
}

MessageAnswer QtHost::message(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) {
    QMessageBox box(qicon(icon), shown(title), shown(text), qbuttons(buttons), window_);
    return answer(box.exec());
}

std::optional<std::string> QtHost::input(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(window_, shown(title), shown(prompt),
                                               QLineEdit::Normal, qtext(defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

void QtHost::setBusy(bool busy) {
    // Override cursors stack; keep exactly one of ours on the stack while busy.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtHost::chooseInputFiles(FileChooser& chooser) {
    FrmFile dlg(chooser, window_, scale_.zoom());
    dlg.setWindowTitle(shown(FileChooser::kCaption));
    dlg.exec();
}

void QtHost::chooseSaveFiles(SaveChooser& chooser) {
    Frmoutput dlg(chooser, window_, scale_.zoom());
    dlg.setWindowTitle(shown(SaveChooser::caption));
    dlg.exec();
}

void QtHost::showHelp(const std::string& text) {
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
