#pragma once
// A surface that keeps every drawing operation since the last cls(), for tests and
// benchmarks that need no window. It also paints a coarse raster of the picture, so a test
// can ask both which operations ran and what colour a point of the area shows.

#include "core/surface.h"

#include <optional>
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

    // Layout units per raster pixel unless setPixelSize says otherwise.
    static constexpr double kDefaultPixelSize = 12;

    RecordingSurface() = default;
    // Resizes the area; the raster is re-created blank at the new size.
    void setScaleSize(double width, double height) override;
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

    // Sets the raster's pixel size in layout units (> 0); the raster is re-created blank.
    void setPixelSize(double units);
    // The colour shown at layout point (x, y), or nothing outside the area.
    std::optional<Rgb> colourAt(double x, double y) const;
    int pixelColumns() const override { return cols_; }
    int pixelRows() const { return rows_; }

  private:
    void resetRaster();
    void plot(long long col, long long row, Rgb colour);
    void rasterLine(double x1, double y1, double x2, double y2, Rgb colour);

    double width_ = 0, height_ = 0, cx_ = 0, cy_ = 0;
    int clears_ = 0;
    std::vector<Item> items_;
    double pixel_ = kDefaultPixelSize;
    int cols_ = 0, rows_ = 0;
    std::vector<Rgb> raster_;
};

} // namespace tavo
