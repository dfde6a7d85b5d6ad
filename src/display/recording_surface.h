#pragma once
// A surface that keeps every drawing operation since the last cls(), for tests and
// benchmarks that need no window.

#include "display/surface.h"

#include <vector>

namespace tavo {

class RecordingSurface : public Surface {
  public:
    enum class Op { Point, Line, Box, FilledBox, Circle };
    struct Item {
        Op op;
        double x1, y1, x2, y2; // for a circle: centre (x1, y1) and radius x2
        Rgb colour;
    };

    RecordingSurface() = default;
    void setScaleSize(double width, double height) override {
        width_ = width;
        height_ = height;
    }
    double scaleWidth() const override { return width_; }
    double scaleHeight() const override { return height_; }
    void cls() override;
    void pset(double x, double y, Rgb colour) override;
    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void lineTo(double x, double y, Rgb colour) override;
    void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override;
    void circle(double cx, double cy, double radius, Rgb colour) override;
    double currentX() const override { return cx_; }
    double currentY() const override { return cy_; }

    // The operations since the last cls(), in order.
    const std::vector<Item>& items() const { return items_; }
    // How many times cls() ran.
    int clears() const { return clears_; }

  private:
    double width_ = 0, height_ = 0, cx_ = 0, cy_ = 0;
    int clears_ = 0;
    std::vector<Item> items_;
};

} // namespace tavo
