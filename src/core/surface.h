#pragma once
// A plotting area in layout units with a persistent picture and a current drawing point.
// The engine draws through this interface; tests record, the window paints a QImage.

#include "core/rgb.h"

namespace tavo {

class Surface {
  public:
    virtual ~Surface() = default;
    // Sets the area's size in layout units (its scale width and height).
    virtual void setScaleSize(double width, double height) = 0;
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // Clears to the background colour; the current point returns to (0, 0).
    virtual void cls() = 0;
    // Sets one point; it becomes the current point.
    virtual void pset(double x, double y, Rgb colour) = 0;
    // Draws a line; (x2, y2) becomes the current point.
    virtual void line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // Draws a line from the current point; (x, y) becomes the current point.
    virtual void lineTo(double x, double y, Rgb colour) = 0;
    // Draws a rectangle outline or a filled rectangle between two corners.
    virtual void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) = 0;
    // Draws a circle outline.
    virtual void circle(double cx, double cy, double radius, Rgb colour) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    // How many device pixel columns the area's width covers: what a trace can show apart.
    virtual int pixelColumns() const = 0;
    // The area's colours: background (blue) and drawing colour (cyan).
    virtual Rgb backColour() const { return colours::blue; }
    virtual Rgb foreColour() const { return colours::cyan; }
};

} // namespace tavo
