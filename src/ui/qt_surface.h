#pragma once
// A plotting area on screen: a persistent picture at the zoomed pixel size that the engine
// draws on in layout units, blitted on repaint, with the panel's line and frame shapes over it.
// On a screen with more device pixels per pixel (HiDPI) the picture has that many more: lines
// keep their width in pixels and are drawn at the device's resolution, and the picture is
// blitted device pixel for device pixel.
// What the engine draws is kept as a compact list of painter operations and rasterised into
// the picture only when it is needed (a repaint, the picture asked for, a resize), so a frame
// that is never shown costs no rasterising; the picture is the same as if each operation had
// been painted at once.

#include "core/panel.h"
#include "core/surface.h"
#include "ui/refresh_pacer.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace tavo {
struct PixelPicture;
}

namespace tavo::ui {

class QtSurface : public QWidget, public Surface {
    Q_OBJECT
  public:
    // A shape line over the picture, in the area's layout units, with its colour.
    struct OverlayLine {
        Line line;
        Rgb colour;
    };
    using Overlay = std::array<OverlayLine, 4>;

    // ratio: device pixels per pixel of the picture; 0 follows the screen the area shows on.
    QtSurface(double pixelsPerUnit, QWidget* parent = nullptr, double ratio = 0);
    ~QtSurface() override;

    void setScaleSize(double width, double height) override;
    // A new zoom: the picture is re-created blank at the new pixel size, for drawing anew.
    void setPixelsPerUnit(double pixelsPerUnit);
    // Device pixels per pixel from now on: the picture is re-created blank at the new device
    // size, for drawing anew (pictureRatioChanged tells); nothing happens when it stays.
    void setPictureRatio(double ratio);
    double pictureRatio() const { return ratio_; }
    double scaleWidth() const override { return scaleWidth_; }
    double scaleHeight() const override { return scaleHeight_; }
    void cls() override;
    void pset(double x, double y, Rgb colour) override;
    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void lineTo(double x, double y, Rgb colour) override;
    void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override;
    void circle(double cx, double cy, double radius, Rgb colour) override;
    double currentX() const override { return cx_; }
    double currentY() const override { return cy_; }
    // The picture's width in device pixels.
    int pixelColumns() const override { return image_.width(); }

    // The lines and the dotted frame shown over the picture; repaints only on a change.
    void setOverlay(const Overlay& lines, const Shape& frame);
    // Schedules a repaint when something was drawn since the last call; true if it did. The
    // repaint comes at once, or at the next display refresh when the last one is more recent.
    bool flush();
    // The picture as drawn so far (pixel size = scale size times the zoom, times the device
    // pixels per pixel, which the image carries as its device pixel ratio).
    const QImage& image();
    // Whether drawing is kept for later (the default) or painted into the picture at once.
    void setDeferred(bool deferred);
    // Operations kept and not yet rasterised.
    std::size_t pendingOperations() const { return ops_.size() - painted_; }
    // While on, the widget paints what was drawn since the last clearing as lines, boxes and
    // points instead of the pixel picture, so that a painter at another scale or a drawing
    // (SVG) gets them as such. When more was drawn than is kept, the pixels stand.
    void setVectorPainting(bool on) { vectorPainting_ = on; }

  signals:
    // The picture was re-created blank for another device pixel ratio (the window moved to
    // another screen): what it showed is to be drawn anew.
    void pictureRatioChanged();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // One painter call in pixel coordinates, already cut to the picture.
    struct Operation {
        enum class Kind : std::uint8_t { Point, Line, Rect, FilledRect, Ellipse };
        Kind kind;
        Rgb colour;
        double x1, y1, x2, y2; // ellipse: centre and radii
    };

    void record(const Operation& op);
    // Paints the operations not yet in the picture into it.
    void rasterise();
    // Forgets every kept operation (the picture is cleared or re-created).
    void forget();
    // Paints one operation with a pen width pixels wide (1: the toolkit's thin pen); wider
    // pens serve what paintPixels leaves to the painter.
    void paint(QPainter& g, const Operation& op, int width);
    // Paints a point, line or outline into the picture with lines width pixels wide; false
    // for what only a painter draws.
    bool paintPixels(const PixelPicture& pixels, const Operation& op, int width);
    void setPen(QPainter& g, Rgb colour, int width);
    // Takes the ratio of the screen the area shows on, when it follows the screen.
    void followScreen();
    QPointF toPixels(double x, double y) const { return {x * sx_, y * sy_}; }
    // Cuts the segment to the picture (with a pixel of margin); false when nothing is left.
    bool clip(QPointF& a, QPointF& b) const;
    // Asks for a repaint: at once, or at the next refresh when the last one is more recent.
    void requestRepaint() { repaint_.ask(); }

    double pixelsPerUnit_;
    bool followsScreen_;
    double ratio_;
    int lineWidth_ = 1; // device pixels across a line of one pixel
    double scaleWidth_ = 0, scaleHeight_ = 0;
    double sx_ = 1, sy_ = 1;
    double cx_ = 0, cy_ = 0;
    QImage image_;
    // Everything drawn since the last clearing, in order; the first painted_ are in image_.
    std::vector<Operation> ops_;
    std::size_t painted_ = 0;
    bool opsComplete_ = true; // false once more was drawn than is kept
    bool vectorPainting_ = false;
    bool clearPending_ = false; // the picture is to be cleared before the kept operations
    bool deferred_ = true;
    Rgb penColour_{};
    int penWidth_ = 1;
    bool penSet_ = false;
    bool dirty_ = false;
    RefreshPacer repaint_{this, [this] { update(); }, RefreshPacer::Clock::Told};
    Overlay overlay_{};
    Shape frame_{};
};

} // namespace tavo::ui
