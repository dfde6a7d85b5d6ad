/*
 * Keeps a SpectrogramPicture of colour indices and an RGB32 image of the same size. showColumns
 * lets the picture paint what is new in the ring and copies only those columns into the image.
 * Painting draws the image as a ring around the picture's origin, then the axes and the colour
 * bar. The ring is kept by pointer and read again on mouse moves and paints, so it must stay alive
 * while the canvas shows it. render() builds its own picture and image, so exporting leaves the
 * shown state untouched.
 */
#include "ui/spectrogram_canvas.h"

#include "measure/colour_map.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace tavo::ui {

namespace {

// Room around the picture for the marks: frequencies left, times below, the bar right.
constexpr int kLeft = 70, kTop = 24, kBottom = 28, kRight = 80, kBar = 16;

// The colour map as the image's pixel values.
const std::array<QRgb, kColourMapSize>& pixelColours() {
    // Built once on first use; index i of the colour map becomes the pixel value for colour index
    // i.
    static const std::array<QRgb, kColourMapSize> table = [] {
        std::array<QRgb, kColourMapSize> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const Rgb c = colourMap()[i];
            t[i] = qRgb(c.r, c.g, c.b);
        }
        return t;
    }();
    return table;
}

// Copies the picture's held pixel columns into image (of the picture's size).
void copyColumns(const SpectrogramPicture& picture, const std::vector<int>& columns,
                 QImage& image) {
    const auto& colours = pixelColours();
    const std::uint8_t* pixels = picture.pixels();
    uchar* bits = image.bits(); // one detach, not one per row
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    for (int r = 0; r < picture.height(); ++r) {
        // Image rows are found through bytesPerLine, since scan lines may be padded. Picture rows
        // are packed at width bytes each, and only the listed columns x are copied.
        auto* line = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(r) * stride);
        const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * picture.width();
        for (const int x : columns) line[x] = colours[row[x]];
    }
}

// The held image shown from the picture's origin on: two pieces side by side.
void drawHeld(QPainter& painter, QPoint at, const QImage& image, int origin) {
    // The image is a ring: with width 100 and origin 30, columns 30–99 land at x 0–69 and columns
    // 0–29 at x 70–99.
    const int w = image.width(), h = image.height();
    painter.drawImage(at, image, QRect(origin, 0, w - origin, h));
    if (origin > 0) painter.drawImage(at + QPoint(w - origin, 0), image, QRect(0, 0, origin, h));
}

} // namespace

SpectrogramCanvas::SpectrogramCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // The minimum leaves a plotting area of at least 120×80 pixels inside the margins.
    setMinimumSize(kLeft + kRight + 120, kTop + kBottom + 80);
    // paintOn fills the whole canvas before drawing, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.resize(pictureSize().width(), pictureSize().height());
    image_ = QImage(picture_.width(), picture_.height(), QImage::Format_RGB32);
    // Unpainted columns show the colour of index 0 until data arrives.
    image_.fill(pixelColours()[0]);
}

void SpectrogramCanvas::showPicture() {
    // Without a ring, only the columns the picture already reports as painted are copied.
    if (ring_) picture_.show(*ring_, df_, scale_);
    copyColumns(picture_, picture_.painted(), image_);
}

QSize SpectrogramCanvas::pictureSize(QSize canvas) {
    // Clamped to at least 1×1, so a tiny canvas still gives a valid picture and image. For
    // example, 200×100 gives 50×48.
    return {std::max(1, canvas.width() - kLeft - kRight),
            std::max(1, canvas.height() - kTop - kBottom)};
}

QRect SpectrogramCanvas::pictureRect(QSize canvas) {
    return {QPoint(kLeft, kTop), pictureSize(canvas)};
}

void SpectrogramCanvas::showColumns(const SpectrogramRing& ring, double df,
                                    const SpectrogramScale& scale, const QString& unit) {
    ring_ = &ring;
    df_ = df;
    scale_ = scale;
    unit_ = unit;
    showPicture();
    // When nothing new was painted, the readout and the repaint are both skipped.
    if (picture_.painted().empty()) return;
    // A negative x means the mouse is outside, as set initially and by leaveEvent. Otherwise the
    // readout is rebuilt, since the column under the cursor may hold new data.
    if (mouse_.x() >= 0) {
        // Canvas coordinates become picture coordinates by subtracting the top-left margin (70,
        // 24).
        const QPoint p = mouse_ - pictureRect(size()).topLeft();
        readout_ = QString::fromStdString(
            cursorReadout(picture_, ring, df, p.x(), p.y(), scale.coherence, unit.toStdString()));
        emit readoutChanged(readout_);
    }
    update();
}

void SpectrogramCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize s = pictureSize();
    // Only a change in the picture's size rebuilds the picture and image; showPicture then
    // repaints them from the ring.
    if (s == image_.size()) return;
    picture_.resize(s.width(), s.height());
    image_ = QImage(s, QImage::Format_RGB32);
    image_.fill(pixelColours()[0]);
    showPicture();
}

void SpectrogramCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The readout is emitted on every move, also over the margins, with picture coordinates that
    // may be negative there.
    mouse_ = event->position().toPoint();
    const QPoint p = mouse_ - pictureRect(size()).topLeft();
    readout_ = ring_ ? QString::fromStdString(cursorReadout(picture_, *ring_, df_, p.x(), p.y(),
                                                            scale_.coherence, unit_.toStdString()))
                     : QString();
    emit readoutChanged(readout_);
}

void SpectrogramCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouse_ = {-1, -1};
    readout_.clear();
    emit readoutChanged(readout_);
}

void SpectrogramCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOn(painter, size(), picture_, image_);
}

// The whole ring is drawn anew at the export size into a local picture; image_ and picture_ are
// not touched.
QImage SpectrogramCanvas::render(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    SpectrogramPicture picture;
    const QSize s = pictureSize(size);
    picture.resize(s.width(), s.height());
    if (ring_) picture.show(*ring_, df_, scale_);
    QImage held(s, QImage::Format_RGB32);
    held.fill(pixelColours()[0]);
    copyColumns(picture, picture.painted(), held);
    QPainter painter(&image);
    paintOn(painter, size, picture, held);
    return image;
}

void SpectrogramCanvas::paintOn(QPainter& painter, QSize canvas, const SpectrogramPicture& picture,
                                const QImage& held) const {
    // The full background fill is what WA_OpaquePaintEvent relies on.
    painter.fillRect(QRect(QPoint(0, 0), canvas), palette().window());
    const QRect area = pictureRect(canvas);
    drawHeld(painter, area.topLeft(), held, picture.origin());
    painter.setPen(palette().windowText().color());
    const QFontMetrics metrics(painter.font());
    const int textHeight = metrics.height();
    // Frequencies: a tick and its text at each mark's row.
    if (ring_) {
        for (const AxisMark& m :
             frequencyMarks(picture.rows(), df_, std::max(0, ring_->lines() - 1))) {
            const int y = area.top() + static_cast<int>(m.position);
            painter.drawLine(area.left() - 4, y, area.left() - 1, y);
            painter.drawText(QRect(0, y - textHeight / 2, area.left() - 6, textHeight),
                             Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(m.text));
        }
        for (const AxisMark& m : timeMarks(picture, *ring_)) {
            const int x = area.left() + static_cast<int>(m.position);
            painter.drawLine(x, area.bottom() + 1, x, area.bottom() + 4);
            painter.drawText(QRect(x - 60, area.bottom() + 5, 120, textHeight), Qt::AlignCenter,
                             QString::fromStdString(m.text));
        }
    }
    // The colour bar: the map from bottom to top beside the picture, its levels beside it.
    const QRect bar(area.right() + 10, area.top(), kBar, area.height());
    for (int y = 0; y < bar.height(); ++y) {
        // The bottom row maps to index 0 and the top row near the last index. With height h, row y
        // takes (h−1−y)·N/h, and min guards the last index.
        const int index = std::min(kColourMapSize - 1, (bar.height() - 1 - y) * kColourMapSize /
                                                           std::max(1, bar.height()));
        const Rgb c = colourMap()[static_cast<std::size_t>(index)];
        painter.fillRect(bar.left(), bar.top() + y, bar.width(), 1, QColor(c.r, c.g, c.b));
    }
    for (const AxisMark& m : levelMarks(scale_)) {
        // Mark positions run from 0 at the bar's bottom to 1 at its top.
        const int y = bar.bottom() - static_cast<int>(m.position * (bar.height() - 1));
        painter.drawLine(bar.right() + 1, y, bar.right() + 4, y);
        painter.drawText(QRect(bar.right() + 6, y - textHeight / 2, kRight, textHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m.text));
    }
    // The unit above the bar.
    painter.drawText(QRect(bar.left() - 10, 0, kRight, kTop - 4), Qt::AlignLeft | Qt::AlignBottom,
                     scale_.coherence ? QStringLiteral("COH") : QStringLiteral("dB") + unit_);
}

} // namespace tavo::ui
