/*
 * Draws a label's text in one of three fit modes. refit remembers the text, content size and font
 * it last fitted, and recomputes the face and lines only when one of them differs. Shrink steps
 * the pixel size down toward 70 % until every line fits. Every mode but Wrap then cuts lines that
 * are still too wide with an ellipsis, and shows the full text as a tooltip when something was
 * cut. paintEvent draws the stored lines, while Wrap lays the text out in paintWrapped, starting
 * each line right of any keep-clear area beside it.
 */
#include "ui/fit_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

namespace {

// The smallest face a caption shrinks to, as a share of its own size: smaller text is no
// longer comfortably readable, and is cut short instead.
constexpr double kSmallestShare = 0.7;

double widest(const QStringList& lines, const QFontMetricsF& m) {
    double w = 0;
    for (const QString& line : lines) w = std::max(w, m.horizontalAdvance(line));
    return w;
}

QFont withPixels(QFont f, int pixels) {
    f.setPixelSize(pixels);
    return f;
}

// A point-sized font reports no pixel size, so its metrics height stands in, rounded and at least
// 1.
int pixelsOf(const QFont& f) {
    if (f.pixelSize() > 0) return f.pixelSize();
    return std::max(1, static_cast<int>(std::lround(QFontMetricsF(f).height())));
}

} // namespace

FitLabel::FitLabel(QWidget* parent, Fit fit) : QLabel(parent), fit_(fit) {}

void FitLabel::setFit(Fit fit) {
    fit_ = fit;
    // Clearing the cached size forces refit to recompute even though the text and font are
    // unchanged.
    fittedSize_ = {};
    refit();
}

void FitLabel::refit() {
    const QRect box = contentsRect();
    // paintEvent calls refit on every paint, so this check keeps unchanged repaints from
    // recomputing or calling update() again.
    if (text() == fittedText_ && box.size() == fittedSize_ && font() == fittedFont_) return;
    fittedText_ = text();
    fittedSize_ = box.size();
    fittedFont_ = font();

    shown_ = font();
    lines_ = text().split('\n');
    elided_ = false;
    if (fit_ != Fit::Wrap) {
        if (fit_ == Fit::Shrink) {
            const int base = pixelsOf(font());
            // Rounded up so the face never drops below 70 %: a base of 13 gives 9.1, so the floor
            // is 10.
            const int floor = std::max(1, static_cast<int>(std::ceil(base * kSmallestShare)));
            for (int px = base; px >= floor; --px) {
                // At the base size the font is kept as it is, so a point-sized face that already
                // fits is not turned into pixels.
                shown_ = px == base ? font() : withPixels(font(), px);
                const QFontMetricsF m(shown_);
                const bool tallEnough =
                    lines_.size() < 2 || lines_.size() * m.lineSpacing() <= box.height() + 0.5;
                // If no size fits, the loop ends at the floor size and cutting with an ellipsis
                // takes over.
                if (widest(lines_, m) <= box.width() + 0.01 && tallEnough) break;
            }
        }
        const QFontMetricsF m(shown_);
        for (QString& line : lines_) {
            if (m.horizontalAdvance(line) <= box.width() + 0.01) continue;
            line = m.elidedText(line, Qt::ElideRight, box.width());
            elided_ = true;
        }
    }
    // The tooltip carries the whole text only when something was cut, and is cleared otherwise.
    setToolTip(elided_ ? text() : QString());
    update();
}

void FitLabel::paintEvent(QPaintEvent*) {
    refit();
    QPainter g(this);
    g.setPen(palette().color(QPalette::WindowText));
    g.setFont(shown_);
    const QRectF box = contentsRect();
    if (fit_ == Fit::Wrap) {
        paintWrapped(g);
        return;
    }
    // Non-wrapped lines are drawn together, in the face refit chose and with the label's
    // alignment.
    g.drawText(box, static_cast<int>(alignment()), lines_.join('\n'));
}

void FitLabel::setKeepClear(const QList<QRect>& areas) {
    if (areas == keepClear_) return;
    keepClear_ = areas;
    update();
}

void FitLabel::paintWrapped(QPainter& g) {
    const QRectF box = contentsRect();
    QString lines = text();
    // Line separators keep the explicit breaks inside one QTextLayout paragraph.
    lines.replace('\n', QChar::LineSeparator);
    QTextLayout layout(lines, shown_, this);
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF m(shown_);
    // The gap left between a keep-clear area and the text is half an average character width, and
    // at least 1 px.
    const qreal gap = std::max(1.0, m.averageCharWidth() / 2);
    qreal y = box.top();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        qreal left = box.left();
        for (const QRect& r : keepClear_)
            if (r.top() < y + m.height() && r.bottom() + 1 > y)
                left = std::max(left, r.right() + 1 + gap);
        line.setLineWidth(std::max(1.0, box.right() + 1 - left));
        line.setPosition(QPointF(left, y));
        y += line.height() + m.leading();
    }
    layout.endLayout();
    // The line positions are already in widget coordinates, so the layout is drawn at the origin.
    layout.draw(&g, QPointF(0, 0));
}

void FitLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refit();
}

void FitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Only font changes need a refit here; resizes go through resizeEvent.
    if (event->type() == QEvent::FontChange) refit();
}

} // namespace tavo::ui
