/*
 * Draws the live input's two level meters in the status bar and keeps them following the analyzer.
 * Each time the form reports a handled event, follow finds the metered input, shows or hides the
 * widget, restarts the InputMeter when the input is a different one and feeds it the input's
 * levels. paintEvent then draws, per channel, the RMS bar, the peak mark, the peak's number and
 * the CLIP lamp. share places a dBFS level on the bar, and sizeHint reserves room for the same
 * pieces that paintEvent lays out.
 */
#include "ui/input_meters.h"

#include "instrument/analyzer.h"
#include "instrument/metered_input.h"
#include "ui/frm_main.h"

#include <QPainter>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

namespace {

// The level at the bar's empty end; anything at or below it draws nothing.
constexpr double kFloorDb = -60;

// The share of the bar a level in dBFS fills.
double share(double dbfs) {
    // A non-finite level, such as infinity or NaN, draws an empty bar instead of going through
    // clamp.
    if (!std::isfinite(dbfs)) return 0;
    // Linear in dB from the floor to 0 dBFS: -60 gives 0, -30 gives (-30 + 60) / 60 = 0.5, and 0
    // gives 1; levels above 0 dBFS are clamped to a full bar.
    return std::clamp((dbfs - kFloorDb) / -kFloorDb, 0.0, 1.0);
}

} // namespace

InputMeters::InputMeters(FrmMain& form, QStatusBar* bar) : QWidget(bar), form_(form), bar_(bar) {
    setObjectName(QStringLiteral("inputMeters"));
    setVisible(false);
    if (bar_) {
        bar_->addPermanentWidget(this);
        bar_->setVisible(false);
    }
    // The meters refresh after every event the form reports as handled.
    connect(&form_, &FrmMain::handled, this, &InputMeters::follow);
}

QSize InputMeters::sizeHint() const {
    const QFontMetrics fm(font());
    // The width is the label, the 200-pixel bar that paintEvent also uses, and the number and lamp
    // text; the height is two text rows plus 4 pixels.
    return {fm.horizontalAdvance(QStringLiteral("ChA ")) + 200 +
                fm.horizontalAdvance(QStringLiteral(" -00.0 dBFS CLIP ")),
            2 * fm.height() + 4};
}

void InputMeters::follow() {
    const AudioInput* input = meteredInput(form_.analyzer());
    // The status bar itself is shown and hidden by the delay controls beside the meters.
    setVisible(input != nullptr);
    if (!input) return;
    // Comparing with the pointer last read means a different input starts from fresh levels, so
    // the old input's peak and clip flags do not carry over.
    if (input != input_) {
        meter_.reset();
        input_ = input;
    }
    meter_.update(*input);
    update();
}

QString InputMeters::peakText(int ch) const {
    return QStringLiteral(" %1 dBFS")
        .arg(QString::fromStdString(dbfsText(meter_.channel(ch).peakDbfs())));
}

void InputMeters::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics fm(font());
    const int row = height() / 2;
    const int label = fm.horizontalAdvance(QStringLiteral("ChA "));
    const int bar = 200;
    for (int ch = 0; ch < 2; ++ch) {
        const InputMeter::Channel& m = meter_.channel(ch);
        const int top = ch * row + 2;
        const int h = row - 4;
        painter.setPen(palette().windowText().color());
        painter.drawText(QRect(0, ch * row, label, row), Qt::AlignVCenter,
                         ch == 0 ? QStringLiteral("ChA") : QStringLiteral("ChB"));
        const QRect frame(label, top, bar, h);
        painter.fillRect(frame, QColor(40, 40, 40));
        painter.fillRect(QRect(label, top, static_cast<int>(bar * share(m.rmsDbfs())), h),
                         QColor(0, 200, 0));
        const int peakX = label + static_cast<int>(bar * share(m.peakDbfs()));
        // The peak mark is 2 pixels wide; at 0 dBFS peakX is label + bar, and the min pulls the
        // mark back inside the frame.
        painter.fillRect(QRect(std::min(peakX, label + bar - 2), top, 2, h), QColor(255, 220, 0));
        const QString text = peakText(ch);
        const int textLeft = label + bar + 4;
        painter.drawText(
            QRect(textLeft, ch * row, fm.horizontalAdvance(QStringLiteral(" -00.0 dBFS ")), row),
            Qt::AlignVCenter, text);
        // The lamp is right-aligned, one space's width in from the widget's right edge.
        const QRect lamp(width() - fm.horizontalAdvance(QStringLiteral("CLIP ")), top,
                         fm.horizontalAdvance(QStringLiteral("CLIP")), h);
        painter.fillRect(lamp, m.clipped ? QColor(255, 0, 0) : QColor(90, 90, 90));
        painter.setPen(Qt::white);
        painter.drawText(lamp, Qt::AlignCenter, QStringLiteral("CLIP"));
    }
}

} // namespace tavo::ui
