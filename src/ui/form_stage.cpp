#include "ui/form_stage.h"

#include "ui/frm_main.h"
#include "ui/layout_scale.h"
#include "ui/zoom_steps.h"

#include <QPalette>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tavo::ui {

namespace {

// Around the form when the window is larger than it: a dark bench under the instrument.
const QColor kBackground(48, 48, 48);

QSize formSize(double zoom) {
    const LayoutScale scale(zoom);
    return {scale.px(kWindowWidth), scale.px(kWindowHeight)};
}

} // namespace

FormStage::FormStage(FrmMain& form, QWidget* parent)
    : QWidget(parent), form_(form), chosen_(form.scale().zoom()) {
    setObjectName(QStringLiteral("formStage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    form_.setParent(this);
    form_.move(0, 0);
    askRoom();
}

QSize FormStage::sizeHint() const {
    return formSize(chosen_);
}

void FormStage::setChosenZoom(double zoom) {
    if (zoom <= 0) return;
    chosen_ = zoom;
    askRoom();
    fit();
}

void FormStage::setFree(bool free) {
    if (free == free_) return;
    free_ = free;
    askRoom();
    fit();
}

void FormStage::askRoom() {
    setMinimumSize(formSize(free_ ? zoomSteps().front() / 100.0 : chosen_));
    updateGeometry();
}

void FormStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void FormStage::fit() {
    double zoom = LayoutScale::fitZoom(size());
    // The window's own size gives the chosen zoom exactly; a window not free never shows the
    // form smaller than chosen (it is at least that large once laid out).
    if (std::fabs(zoom - chosen_) < 1e-9 || (!free_ && zoom < chosen_)) zoom = chosen_;
    form_.setZoom(zoom);
    form_.move(std::max(0, (width() - form_.width()) / 2),
               std::max(0, (height() - form_.height()) / 2));
}

} // namespace tavo::ui
