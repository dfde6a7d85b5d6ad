#pragma once
// The spectrogram's drawing: the picture of colour indices (its columns painted by the
// engine's SpectrogramPicture and copied into an image as they come), frequency marks on the left,
// times below, the colour bar with its levels on the right, and the cursor's readout under the
// mouse.

#include "measure/spectrogram_picture.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace tavo::ui {

class SpectrogramCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit SpectrogramCanvas(QWidget* parent = nullptr);

    // Shows ring (lines df apart) on scale; only what is new is painted into the picture.
    void showColumns(const SpectrogramRing& ring, double df, const SpectrogramScale& scale,
                     const QString& unit);
    // The canvas drawn at size (the picture redrawn to fit it), for export.
    QImage render(QSize size) const;
    // The plotting area's size in pixels at the canvas's current size.
    QSize pictureSize() const { return pictureSize(size()); }
    // Where the picture lies on a canvas of this size or of size.
    QRect pictureRect() const { return pictureRect(size()); }
    static QRect pictureRect(QSize canvas);
    // The picture as the canvas shows it.
    const SpectrogramPicture& picture() const { return picture_; }
    // The cursor's last readout (empty when the mouse is not over a column).
    QString readout() const { return readout_; }

  signals:
    void readoutChanged(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    static QSize pictureSize(QSize canvas);
    // The picture brought up to date and its new columns copied into the held image.
    void showPicture();
    void paintOn(QPainter& painter, QSize canvas, const SpectrogramPicture& picture,
                 const QImage& held) const;

    SpectrogramPicture picture_;
    // The picture's held columns in the screen's pixels, in the picture's order.
    QImage image_;
    const SpectrogramRing* ring_ = nullptr;
    double df_ = 0;
    SpectrogramScale scale_;
    QString unit_ = QStringLiteral("V");
    QString readout_;
    QPoint mouse_{-1, -1};
};

} // namespace tavo::ui
