/*
 * Puts a find-delay button and a compensation readout in the status bar and keeps them in step
 * with the analyzer. The constructor connects the button to findDelay and the form's handled
 * signal to follow. After every handled action, the button shows only while the source is a
 * metered live input and the readout only while delaycomp is nonzero. The bar itself is shown
 * while either of them is. Each change of the compensation goes through compensate, which runs
 * setdelaycomp inside form_.act.
 */
#include "ui/delay_controls.h"

#include "instrument/analyzer.h"
#include "instrument/metered_input.h"
#include "instrument/source_delay.h"
#include "live/input_meter.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace tavo::ui {

namespace {

// These texts are Japanese; each passes through window_.shown or addText when it is shown, so the
// window's language applies.
constexpr const char* kFind = "遅延を測る";
constexpr const char* kReadout = "遅延補正 %1 ms";
constexpr const char* kAskTitle = "遅延補正";
constexpr const char* kAskLabel = "補正するChBの遅延 (ms、ChBが先なら負、0で補正なし):";

} // namespace

DelayControls::DelayControls(MainWindow& window, FrmMain& form, QStatusBar* bar)
    : QWidget(bar), window_(window), form_(form), bar_(bar) {
    setObjectName(QStringLiteral("delayControls"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    find_ = new QPushButton(this);
    find_->setObjectName(QStringLiteral("findDelay"));
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("delayReadout"));
    layout->addWidget(find_);
    layout->addWidget(readout_);
    if (bar_) bar_->addWidget(this);
    connect(find_, &QPushButton::clicked, this, &DelayControls::findDelay);
    connect(&form_, &FrmMain::handled, this, &DelayControls::follow);
    window_.addText(find_, QString::fromUtf8(kFind));
    // Sets the first visibility and readout before any action has been handled.
    follow();
}

void DelayControls::showTexts() {
    follow();
}

void DelayControls::follow() {
    const Analyzer& a = form_.analyzer();
    const bool live = meteredInput(a) != nullptr;
    const bool on = a.delaycomp != 0;
    find_->setVisible(live);
    readout_->setVisible(on);
    if (on)
        readout_->setText(window_.shown(QString::fromUtf8(kReadout))
                              .replace(QStringLiteral("%1"), QString::number(a.delaycomp, 'f', 3)));
    setVisible(live || on);
    // The status bar holds the live strip and this readout: it is there while either is.
    if (bar_ && bar_->isHidden() == (live || on)) bar_->setVisible(live || on);
}

void DelayControls::compensate(double ms) {
    // ms is captured by value, so it stays valid if act runs the lambda later.
    form_.act([this, ms] { form_.analyzer().setdelaycomp(ms); });
}

void DelayControls::findDelay() {
    // No result means no delay was found in the source; the user is only told so.
    const std::optional<DelayFound> found = findSourceDelay(form_.analyzer());
    QtHost& host = form_.host();
    if (!found) {
        host.message(delaytext::kNone, delaytext::kTitle, MessageIcon::Information,
                     MessageButtons::Ok);
        return;
    }
    // The compensation is set only on a Yes answer, using the delay found in ms.
    if (host.message(delayMessage(*found), delaytext::kTitle, MessageIcon::Question,
                     MessageButtons::YesNo) == MessageAnswer::Yes)
        compensate(found->ms);
}

void DelayControls::askCompensation() {
    bool ok = false;
    // The current compensation is offered as the start value, bounded to −1000…1000 ms with three
    // decimals; on Cancel, ok stays false and nothing changes.
    const double ms = QInputDialog::getDouble(&window_, window_.shown(QString::fromUtf8(kAskTitle)),
                                              window_.shown(QString::fromUtf8(kAskLabel)),
                                              form_.analyzer().delaycomp, -1000, 1000, 3, &ok);
    if (ok) compensate(ms);
}

} // namespace tavo::ui
