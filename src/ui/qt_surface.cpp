#include "ui/qt_surface.h"

#include "display/clip_line.h"

#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

namespace {
QColor qcolour(Rgb c) {
    return {c.r, c.g, c.b};
}

// Beyond this many steps since the last clearing the picture is exported as pixels.
constexpr std::size_t kMaxStrokes = 200000;

bool same(const QtSurface::OverlayLine& a, const QtSurface::OverlayLine& b) {
    return a.colour == b.colour && a.line.visible == b.line.visible && a.line.x1 == b.line.x1 &&
           a.line.y1 == b.line.y1 && a.line.x2 == b.line.x2 && a.line.y2 == b.line.y2;
}
} // namespace

QtSurface::QtSurface(double pixelsPerUnit, QWidget* parent)
    : QWidget(parent), pixelsPerUnit_(pixelsPerUnit) {
    // The picture covers the widget, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QtSurface::~QtSurface() {
    endPainting();
}

void QtSurface::setScaleSize(double width, double height) {
    endPainting();
    scaleWidth_ = width;
    scaleHeight_ = height;
    const int w = std::max(1, static_cast<int>(std::lround(width * pixelsPerUnit_)));
    const int h = std::max(1, static_cast<int>(std::lround(height * pixelsPerUnit_)));
    if (image_.width() != w || image_.height() != h) {
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.fill(qcolour(backColour()));
        strokes_.clear();
        strokesComplete_ = true;
    }
    sx_ = width > 0 ? w / width : 1;
    sy_ = height > 0 ? h / height : 1;
    dirty_ = true;
}

void QtSurface::setPixelsPerUnit(double pixelsPerUnit) {
    pixelsPerUnit_ = pixelsPerUnit;
    setScaleSize(scaleWidth_, scaleHeight_);
}

QPainter& QtSurface::painter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        penSet_ = false;
    }
    return painter_;
}

void QtSurface::endPainting() {
    if (painter_.isActive()) painter_.end();
}

void QtSurface::setPen(Rgb colour) {
    if (penSet_ && colour == penColour_) return;
    painter_.setPen(QPen(qcolour(colour), 0));
    penColour_ = colour;
    penSet_ = true;
}

void QtSurface::keep(const Stroke& s) {
    if (!strokesComplete_) return;
    if (strokes_.size() >= kMaxStrokes) {
        strokesComplete_ = false;
        strokes_.clear();
        return;
    }
    if (std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2))
        strokes_.push_back(s);
}

void QtSurface::cls() {
    endPainting();
    image_.fill(qcolour(backColour()));
    strokes_.clear();
    strokesComplete_ = true;
    cx_ = cy_ = 0;
    dirty_ = true;
}

void QtSurface::pset(double x, double y, Rgb colour) {
    cx_ = x;
    cy_ = y;
    const QPointF p = toPixels(x, y);
    if (p.x() < 0 || p.y() < 0 || p.x() >= image_.width() || p.y() >= image_.height()) return;
    keep({Stroke::Kind::Point, colour, x, y, x, y});
    QPainter& g = painter();
    setPen(colour);
    g.drawPoint(QPoint(static_cast<int>(p.x()), static_cast<int>(p.y())));
    dirty_ = true;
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
    keep({Stroke::Kind::Line, colour, a.x() / sx_, a.y() / sy_, b.x() / sx_, b.y() / sy_});
    QPainter& g = painter();
    setPen(colour);
    g.drawLine(a, b);
    dirty_ = true;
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
    keep({filled ? Stroke::Kind::Fill : Stroke::Kind::Box, colour, lo.x() / sx_, lo.y() / sy_,
          hi.x() / sx_, hi.y() / sy_});
    QPainter& g = painter();
    if (filled) {
        g.fillRect(QRectF(lo, hi), qcolour(colour));
    } else {
        setPen(colour);
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(lo, hi));
    }
    dirty_ = true;
}

void QtSurface::circle(double cx, double cy, double radius, Rgb colour) {
    cx_ = cx;
    cy_ = cy;
    const QPointF c = toPixels(cx, cy);
    const double rx = std::fabs(radius * sx_), ry = std::fabs(radius * sy_);
    if (!std::isfinite(rx) || !std::isfinite(ry) || c.x() + rx < 0 || c.y() + ry < 0 ||
        c.x() - rx > image_.width() || c.y() - ry > image_.height())
        return;
    keep({Stroke::Kind::Ellipse, colour, cx, cy, rx / sx_, ry / sy_});
    QPainter& g = painter();
    setPen(colour);
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(c, rx, ry);
    dirty_ = true;
}

void QtSurface::setOverlay(const Overlay& lines, const Shape& frame) {
    bool unchanged = true;
    for (std::size_t i = 0; i < lines.size(); ++i)
        unchanged = unchanged && same(lines[i], overlay_[i]);
    if (unchanged && frame.visible == frame_.visible && frame.place == frame_.place) return;
    overlay_ = lines;
    frame_ = frame;
    update();
}

bool QtSurface::flush() {
    if (!dirty_) return false;
    dirty_ = false;
    update();
    return true;
}

const QImage& QtSurface::image() {
    endPainting();
    return image_;
}

void QtSurface::paintStrokes(QPainter& g) const {
    g.save();
    g.setClipRect(QRectF(0, 0, image_.width(), image_.height()));
    g.setBrush(Qt::NoBrush);
    for (const Stroke& s : strokes_) {
        const QColor c = qcolour(s.colour);
        const QPointF a = toPixels(s.x1, s.y1), b = toPixels(s.x2, s.y2);
        switch (s.kind) {
        case Stroke::Kind::Point:
            g.fillRect(QRectF(std::floor(a.x()), std::floor(a.y()), 1, 1), c);
            break;
        case Stroke::Kind::Line:
            g.setPen(QPen(c, 0));
            g.drawLine(a, b);
            break;
        case Stroke::Kind::Box:
            g.setPen(QPen(c, 0));
            g.drawRect(QRectF(a, b));
            break;
        case Stroke::Kind::Fill:
            g.fillRect(QRectF(a, b), c);
            break;
        case Stroke::Kind::Ellipse:
            g.setPen(QPen(c, 0));
            g.drawEllipse(a, s.x2 * sx_, s.y2 * sy_);
            break;
        }
    }
    g.restore();
}

void QtSurface::paintEvent(QPaintEvent*) {
    endPainting();
    QPainter g(this);
    g.fillRect(rect(), qcolour(backColour()));
    if (vectorPainting_ && strokesComplete_)
        paintStrokes(g);
    else
        g.drawImage(0, 0, image_);
    const double s = pixelsPerUnit_;
    for (const OverlayLine& l : overlay_) {
        if (!l.line.visible) continue;
        g.setPen(QPen(qcolour(l.colour), 0));
        g.drawLine(QPointF(l.line.x1 * s, l.line.y1 * s), QPointF(l.line.x2 * s, l.line.y2 * s));
    }
    if (frame_.visible) {
        g.setPen(QPen(qcolour(colours::green), 0, Qt::DotLine));
        g.setBrush(Qt::NoBrush);
        const Rect& r = frame_.place;
        g.drawRect(QRectF(r.left * s, r.top * s, std::max(0.0, r.width * s - 1),
                          std::max(0.0, r.height * s - 1)));
    }
}

} // namespace tavo::ui
