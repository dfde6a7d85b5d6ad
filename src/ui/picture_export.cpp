#include "ui/picture_export.h"

#include "ui/frm_main.h"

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

} // namespace

QImage screensImage(FrmMain& form) {
    return screens(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage screensImage(FrmMain& form, int factor) {
    if (factor <= 1) return screensImage(form);
    QWidget& block = screens(form);
    QImage image(block.size() * factor, QImage::Format_RGB32);
    image.fill(Qt::black);
    const AsDrawing lines(form);
    QPainter painter(&image);
    painter.scale(factor, factor);
    block.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

bool exportScreensPng(FrmMain& form, const QString& path, int factor) {
    return screensImage(form, factor).save(path, "PNG");
}

bool exportScreensSvg(FrmMain& form, const QString& path) {
    QWidget& block = screens(form);
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(block.size());
    svg.setViewBox(QRect(QPoint(0, 0), block.size()));
    svg.setTitle(form.windowTitle());
    svg.setDescription(QStringLiteral("TAVO screens"));
    const AsDrawing lines(form);
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    block.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end() && QFile::exists(path);
}

} // namespace tavo::ui
