#include "ui/qt_surface.h"

#include "display/clip_line.h"
#include "display/thin_line.h"
#include "ui/wide_vector_state.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tavo::ui {

namespace {
QColor qcolour(Rgb c) {
    return {c.r, c.g, c.b};
}

// Whether two shape lines look the same: hidden ones do whatever their ends.
bool same(const QtSurface::OverlayLine& a, const QtSurface::OverlayLine& b) {
    if (!a.line.visible && !b.line.visible) return true;
    return a.colour == b.colour && a.line.visible == b.line.visible && a.line.x1 == b.line.x1 &&
           a.line.y1 == b.line.y1 && a.line.x2 == b.line.x2 && a.line.y2 == b.line.y2;
}

// The device pixels across a line one pixel wide at a device pixel ratio.
int lineWidthAt(double ratio) {
    return std::max(1, static_cast<int>(std::lround(ratio)));
}

// Kept operations beyond this are rasterised at once and forgotten, so that drawing that is
// never cleared (a hidden area) cannot grow the list without bound.
constexpr std::size_t kMostPending = 1 << 16;
} // namespace

QtSurface::QtSurface(double pixelsPerUnit, QWidget* parent, double ratio)
    : QWidget(parent), pixelsPerUnit_(pixelsPerUnit), followsScreen_(ratio <= 0),
      ratio_(ratio > 0 ? ratio : 1), lineWidth_(lineWidthAt(ratio_)) {
    if (followsScreen_) {
        // Until its window is shown the area knows no screen of its own: the window opens on
        // the primary one.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (window()->windowHandle())
            ratio_ = devicePixelRatioF();
        else if (screen)
            ratio_ = screen->devicePixelRatio();
        lineWidth_ = lineWidthAt(ratio_);
    }
    // The picture covers the widget, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A tick draws one or two thousand operations on a screen.
    ops_.reserve(4096);
}

QtSurface::~QtSurface() = default;

void QtSurface::setScaleSize(double width, double height) {
    // What was drawn at the old size lands in the picture first, as if painted at once.
    rasterise();
    scaleWidth_ = width;
    scaleHeight_ = height;
    // The widget's size in pixels, as the form places it, times the device pixels per pixel.
    int w = std::max(1, static_cast<int>(std::lround(width * pixelsPerUnit_)));
    int h = std::max(1, static_cast<int>(std::lround(height * pixelsPerUnit_)));
    if (ratio_ != 1) {
        w = std::max(1, static_cast<int>(std::lround(w * ratio_)));
        h = std::max(1, static_cast<int>(std::lround(h * ratio_)));
    }
    if (image_.width() != w || image_.height() != h || image_.devicePixelRatio() != ratio_) {
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio_);
        image_.fill(qcolour(backColour()));
        forget();
    }
    sx_ = width > 0 ? w / width : 1;
    sy_ = height > 0 ? h / height : 1;
    dirty_ = true;
}

void QtSurface::setPixelsPerUnit(double pixelsPerUnit) {
    pixelsPerUnit_ = pixelsPerUnit;
    setScaleSize(scaleWidth_, scaleHeight_);
}

void QtSurface::setPictureRatio(double ratio) {
    if (ratio <= 0 || ratio == ratio_) return;
    ratio_ = ratio;
    lineWidth_ = lineWidthAt(ratio_);
    if (image_.isNull()) return; // not sized yet
    // What was drawn lies in the old picture's pixels: the new one starts blank.
    forget();
    clearPending_ = false;
    setScaleSize(scaleWidth_, scaleHeight_);
    update();
    emit pictureRatioChanged();
}

void QtSurface::followScreen() {
    if (followsScreen_ && window()->windowHandle()) setPictureRatio(devicePixelRatioF());
}

bool QtSurface::event(QEvent* event) {
    // A window opened or moved to another screen: its device pixels may differ.
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        followScreen();
    return QWidget::event(event);
}

void QtSurface::forget() {
    ops_.clear();
    painted_ = 0;
    opsComplete_ = true;
}

void QtSurface::setDeferred(bool deferred) {
    deferred_ = deferred;
    if (!deferred_) rasterise();
}

void QtSurface::record(const Operation& op) {
    ops_.push_back(op);
    dirty_ = true;
    if (!deferred_) rasterise();
    if (ops_.size() >= kMostPending) {
        rasterise();
        forget();
        opsComplete_ = false;
    }
}

void QtSurface::setPen(QPainter& g, Rgb colour, int width) {
    if (penSet_ && colour == penColour_ && width == penWidth_) return;
    g.setPen(QPen(qcolour(colour), width == 1 ? 0 : width));
    penColour_ = colour;
    penWidth_ = width;
    penSet_ = true;
}

void QtSurface::paint(QPainter& g, const Operation& op, int width) {
    switch (op.kind) {
    case Operation::Kind::Point:
        setPen(g, op.colour, width);
        g.drawPoint(QPoint(static_cast<int>(op.x1), static_cast<int>(op.y1)));
        break;
    case Operation::Kind::Line:
        setPen(g, op.colour, width);
        g.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
        break;
    case Operation::Kind::FilledRect:
        g.fillRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)), qcolour(op.colour));
        break;
    case Operation::Kind::Rect:
        setPen(g, op.colour, width);
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)));
        break;
    case Operation::Kind::Ellipse:
        setPen(g, op.colour, width);
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QPointF(op.x1, op.y1), op.x2, op.y2);
        break;
    }
}

bool QtSurface::paintPixels(const PixelPicture& pixels, const Operation& op, int width) {
    const std::uint32_t colour = 0xff000000u | std::uint32_t{op.colour.r} << 16 |
                                 std::uint32_t{op.colour.g} << 8 | op.colour.b;
    switch (op.kind) {
    case Operation::Kind::Line:
        drawThinLine(pixels, op.x1, op.y1, op.x2, op.y2, colour, width);
        return true;
    case Operation::Kind::Point: {
        // The pixel the painter's point lights, width pixels square.
        const int x = static_cast<int>(op.x1), y = static_cast<int>(op.y1);
        for (int row = std::max(0, y); row < std::min(pixels.height, y + width); ++row)
            for (int col = std::max(0, x); col < std::min(pixels.width, x + width); ++col)
                pixels.pixels[static_cast<std::ptrdiff_t>(row) * pixels.stride + col] = colour;
        return true;
    }
    case Operation::Kind::Rect:
        // Four lines, each as wide as a line; the corners' pixels are the painter's outline's.
        drawThinLine(pixels, op.x1, op.y1, op.x2, op.y1, colour, width);
        drawThinLine(pixels, op.x1, op.y2, op.x2, op.y2, colour, width);
        drawThinLine(pixels, op.x1, op.y1, op.x1, op.y2, colour, width);
        drawThinLine(pixels, op.x2, op.y1, op.x2, op.y2, colour, width);
        return true;
    case Operation::Kind::FilledRect:
    case Operation::Kind::Ellipse:
        break;
    }
    return false;
}

void QtSurface::rasterise() {
    // After the toolkit's filling or painting our own pixel code runs slowly until the vector
    // registers are cleared (see wide_vector_state.h).
    bool toolkitDrew = clearPending_;
    if (clearPending_) {
        image_.fill(qcolour(backColour()));
        clearPending_ = false;
    }
    if (painted_ == ops_.size()) return;
    // Kept lines (a trace is a thousand of them) go straight into the pixels; the rest, and
    // every operation drawn at once, through a painter, opened only when one comes. Lines
    // wider than a device pixel always go into the pixels, which puts them where a thin line
    // would lie.
    const PixelPicture pixels{reinterpret_cast<std::uint32_t*>(image_.bits()),
                              static_cast<int>(image_.bytesPerLine() / 4), image_.width(),
                              image_.height()};
    // A painter on the picture itself would work in pixels of the toolkit's size; the
    // operations are in device pixels, so it paints on the same memory seen at one device
    // pixel per pixel.
    QImage devicePixels;
    if (ratio_ != 1)
        devicePixels = QImage(image_.bits(), image_.width(), image_.height(), image_.bytesPerLine(),
                              image_.format());
    QImage& target = ratio_ != 1 ? devicePixels : image_;
    std::optional<QPainter> g;
    for (std::size_t i = painted_; i < ops_.size(); ++i) {
        const Operation& op = ops_[i];
        const bool ownPixels = lineWidth_ > 1 || (op.kind == Operation::Kind::Line && deferred_);
        if (ownPixels) {
            if (toolkitDrew) clearWideVectorState();
            if (paintPixels(pixels, op, lineWidth_)) {
                toolkitDrew = false;
                continue;
            }
        }
        if (!g) {
            g.emplace(&target);
            g->setRenderHint(QPainter::Antialiasing, false);
            penSet_ = false;
        }
        paint(*g, op, lineWidth_);
        toolkitDrew = true;
    }
    painted_ = ops_.size();
}

void QtSurface::cls() {
    // Whatever was drawn before is covered by the clearing: it need never be painted.
    forget();
    clearPending_ = true;
    if (!deferred_) rasterise();
    cx_ = cy_ = 0;
    dirty_ = true;
}

void QtSurface::pset(double x, double y, Rgb colour) {
    cx_ = x;
    cy_ = y;
    const QPointF p = toPixels(x, y);
    if (p.x() < 0 || p.y() < 0 || p.x() >= image_.width() || p.y() >= image_.height()) return;
    record({Operation::Kind::Point, colour, p.x(), p.y(), 0, 0});
}

bool QtSurface::clip(QPointF& a, QPointF& b) const {
    Segment s{a.x(), a.y(), b.x(), b.y()};
    if (!clipLine(s, -1, -1, image_.width() + 1, image_.height() + 1)) return false;
    a = QPointF(s.x1, s.y1);
    b = QPointF(s.x2, s.y2);
    return true;
}

void QtSurface::line(double x1, double y1, double x2, double y2, Rgb colour) {
    cx_ = x2;
    cy_ = y2;
    QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
    if (!clip(a, b)) return;
    record({Operation::Kind::Line, colour, a.x(), a.y(), b.x(), b.y()});
}

void QtSurface::lineTo(double x, double y, Rgb colour) {
    line(cx_, cy_, x, y, colour);
}

void QtSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
    cx_ = x2;
    cy_ = y2;
    const QPointF a = toPixels(std::min(x1, x2), std::min(y1, y2));
    const QPointF b = toPixels(std::max(x1, x2), std::max(y1, y2));
    const double w = image_.width(), h = image_.height();
    if (!(a.x() <= w && a.y() <= h && b.x() >= 0 && b.y() >= 0)) return;
    // Clamped just outside the picture, so edges beyond it stay out of sight.
    const QPointF lo(std::max(a.x(), -2.0), std::max(a.y(), -2.0));
    const QPointF hi(std::min(b.x(), w + 2), std::min(b.y(), h + 2));
    record({filled ? Operation::Kind::FilledRect : Operation::Kind::Rect, colour, lo.x(), lo.y(),
            hi.x(), hi.y()});
}

void QtSurface::circle(double cx, double cy, double radius, Rgb colour) {
    cx_ = cx;
    cy_ = cy;
    const QPointF c = toPixels(cx, cy);
    const double rx = std::fabs(radius * sx_), ry = std::fabs(radius * sy_);
    if (!std::isfinite(rx) || !std::isfinite(ry) || c.x() + rx < 0 || c.y() + ry < 0 ||
        c.x() - rx > image_.width() || c.y() - ry > image_.height())
        return;
    record({Operation::Kind::Ellipse, colour, c.x(), c.y(), rx, ry});
}

void QtSurface::setOverlay(const Overlay& lines, const Shape& frame) {
    bool unchanged = true;
    for (std::size_t i = 0; i < lines.size(); ++i)
        unchanged = unchanged && same(lines[i], overlay_[i]);
    const bool frameSame =
        frame.visible == frame_.visible && (!frame.visible || frame.place == frame_.place);
    overlay_ = lines;
    frame_ = frame;
    if (!unchanged || !frameSame) requestRepaint();
}

bool QtSurface::flush() {
    if (!dirty_) return false;
    dirty_ = false;
    requestRepaint();
    return true;
}

const QImage& QtSurface::image() {
    rasterise();
    return image_;
}

void QtSurface::paintEvent(QPaintEvent*) {
    // The screen shows at most one picture per refresh: ticks that come faster ask for one
    // repaint at the next refresh, and the frames between them are never rasterised.
    repaint_.ran();
    rasterise();
    QPainter g(this);
    g.fillRect(rect(), qcolour(backColour()));
    const bool asDrawing = vectorPainting_ && opsComplete_;
    if (asDrawing) {
        // Each operation as such, for a painter at another scale or a vector drawing.
        g.save();
        if (ratio_ != 1) g.scale(1 / ratio_, 1 / ratio_);
        g.setClipRect(QRectF(0, 0, image_.width(), image_.height()));
        g.setRenderHint(QPainter::Antialiasing, false);
        penSet_ = false;
        for (const Operation& op : ops_) paint(g, op, 1);
        penSet_ = false;
        g.restore();
    } else {
        // A picture with more device pixels per pixel is blitted one to one onto them.
        g.drawImage(0, 0, image_);
    }
    // The shapes as wide as the picture's lines: with more device pixels per pixel a pen of
    // that many device pixels, lying where the thin one would.
    const double s = pixelsPerUnit_;
    const bool wide = ratio_ != 1 && !asDrawing;
    const double penWidth = wide ? lineWidth_ / ratio_ : 0;
    if (wide) g.translate(penWidth / 2, penWidth / 2);
    for (const OverlayLine& l : overlay_) {
        if (!l.line.visible) continue;
        g.setPen(QPen(qcolour(l.colour), penWidth));
        g.drawLine(QPointF(l.line.x1 * s, l.line.y1 * s), QPointF(l.line.x2 * s, l.line.y2 * s));
    }
    if (frame_.visible) {
        g.setPen(QPen(qcolour(colours::green), penWidth, Qt::DotLine));
        g.setBrush(Qt::NoBrush);
        const Rect& r = frame_.place;
        g.drawRect(QRectF(r.left * s, r.top * s, std::max(0.0, r.width * s - 1),
                          std::max(0.0, r.height * s - 1)));
    }
}

} // namespace tavo::ui
