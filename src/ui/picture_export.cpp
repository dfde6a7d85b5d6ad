/*
 * Renders the form's screen block to a PNG or an SVG; the block is the child named "picframe", or
 * the whole form when there is none. Each picture is encoded into an in-memory buffer first and
 * only then handed to writeTarget through writePicture, so a failed encoding returns before any
 * file is touched. While a drawing is rendered, an AsDrawing object switches both plotting
 * surfaces to vector painting. It switches them back when it goes out of scope.
 */
#include "ui/picture_export.h"

#include "files/file_error.h"
#include "files/save_target.h"
#include "ui/frm_main.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

namespace tavo::ui {

namespace {

QWidget& screens(FrmMain& form) {
    auto* block = form.findChild<QWidget*>(QStringLiteral("picframe"));
    return block ? *block : static_cast<QWidget&>(form);
}

// While it lives, the plotting areas paint their traces as lines rather than as pixels.
class AsDrawing {
  public:
    explicit AsDrawing(FrmMain& form) : form_(form) {
        for (int s = 0; s < 2; ++s) form_.surface(s).setVectorPainting(true);
    }
    ~AsDrawing() {
        for (int s = 0; s < 2; ++s) form_.surface(s).setVectorPainting(false);
    }
    AsDrawing(const AsDrawing&) = delete;
    AsDrawing& operator=(const AsDrawing&) = delete;

  private:
    FrmMain& form_;
};

// Writes the encoded picture through the save writer, which never blocks on a pipe.
bool writePicture(const QString& path, const QByteArray& bytes, int* error) {
    // The callback only records the error code that writeTarget reports and returns false. The
    // code stays 0 when none is reported.
    int code = 0;
    // QFile::encodeName gives the path in the local file-system encoding.
    const bool written = writeTarget(QFile::encodeName(path).toStdString(),
                                     std::string(bytes.constData(), bytes.size()), [&](int c) {
                                         code = c;
                                         return false;
                                     });
    if (error) *error = code;
    return written;
}

} // namespace

QImage screensImage(FrmMain& form) {
    return screens(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage screensImage(FrmMain& form, int factor) {
    // A factor of 1 or less takes the pixels as they are shown.
    if (factor <= 1) return screensImage(form);
    QWidget& block = screens(form);
    // For factor 2, a 400 × 300 block gives an 800 × 600 image. The painter's scale makes the
    // widgets render at that size, and the black fill covers whatever they leave unpainted.
    QImage image(block.size() * factor, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Vector painting stays on until the function returns, which covers the render.
    const AsDrawing lines(form);
    QPainter painter(&image);
    painter.scale(factor, factor);
    block.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

bool exportScreensPng(FrmMain& form, const QString& path, int factor, int* error) {
    // The code is reset first, so a success leaves 0.
    if (error) *error = 0;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into memory fails only when memory runs short.
    if (!buffer.open(QIODevice::WriteOnly) || !screensImage(form, factor).save(&buffer, "PNG")) {
        if (error) *error = fileerror::kOutOfMemory;
        return false;
    }
    buffer.close();
    return writePicture(path, bytes, error);
}

bool exportScreensSvg(FrmMain& form, const QString& path, int* error) {
    if (error) *error = 0;
    QWidget& block = screens(form);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const auto shortOfMemory = [error] {
        if (error) *error = fileerror::kOutOfMemory;
        return false;
    };
    if (!buffer.open(QIODevice::WriteOnly)) return shortOfMemory();
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size and view box both equal the block's size, so one SVG unit is one widget pixel.
    svg.setSize(block.size());
    svg.setViewBox(QRect(QPoint(0, 0), block.size()));
    svg.setTitle(form.windowTitle());
    svg.setDescription(QStringLiteral("TAVO screens"));
    // This is declared before the painter, so vector painting is on for the whole render and ends
    // only after the painter has finished.
    const AsDrawing lines(form);
    QPainter painter;
    if (!painter.begin(&svg)) return shortOfMemory();
    block.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (!painter.end()) return shortOfMemory();
    buffer.close();
    return writePicture(path, bytes, error);
}

} // namespace tavo::ui
