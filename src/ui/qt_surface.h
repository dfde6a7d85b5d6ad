#pragma once
// A plotting area on screen: a persistent picture at the zoomed pixel size that the engine
// draws on in layout units, blitted on repaint, with the panel's line and frame shapes over it.

#include "core/panel.h"
#include "display/surface.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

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

    QtSurface(double pixelsPerUnit, QWidget* parent = nullptr);
    ~QtSurface() override;

    void setScaleSize(double width, double height) override;
    // A new zoom: the picture is re-created blank at the new pixel size, for drawing anew.
    void setPixelsPerUnit(double pixelsPerUnit);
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

    // The lines and the dotted frame shown over the picture; repaints only on a change.
    void setOverlay(const Overlay& lines, const Shape& frame);
    // Schedules a repaint when something was drawn since the last call; true if it did.
    bool flush();
    // The picture as drawn so far (pixel size = scale size times the zoom).
    const QImage& image();
    // While on, the widget paints what was drawn since the last clearing as lines, boxes and
    // points instead of the pixel picture, so that a painter at another scale or a drawing
    // (SVG) gets them as such. When more was drawn than is kept, the pixels stand.
    void setVectorPainting(bool on) { vectorPainting_ = on; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPainter& painter();
    void endPainting();
    void setPen(Rgb colour);
    QPointF toPixels(double x, double y) const { return {x * sx_, y * sy_}; }
    struct Stroke {
        enum class Kind : std::uint8_t { Point, Line, Box, Fill, Ellipse };
        Kind kind;
        Rgb colour;
        double x1, y1, x2, y2; // layout units; an ellipse: centre and radius
    };
    // Keeps a drawing step for vector painting.
    void keep(const Stroke& s);
    void paintStrokes(QPainter& g) const;
    // Cuts the segment to the picture (with a pixel of margin); false when nothing is left.
    bool clip(QPointF& a, QPointF& b) const;

    double pixelsPerUnit_;
    double scaleWidth_ = 0, scaleHeight_ = 0;
    double sx_ = 1, sy_ = 1;
    double cx_ = 0, cy_ = 0;
    QImage image_;
    QPainter painter_;
    Rgb penColour_{};
    bool penSet_ = false;
    bool dirty_ = false;
    std::vector<Stroke> strokes_;
    bool strokesComplete_ = true;
    bool vectorPainting_ = false;
    Overlay overlay_{};
    Shape frame_{};
};

} // namespace tavo::ui
