/*
 * Pushes model state into Qt widgets, with one mirror per control type. Each push reads the model
 * object the mirror points at and compares it with the copy kept from the previous push. It
 * touches only the properties that differ, then stores the new copy. An empty copy, on the first
 * push or after setScale, makes every property count as changed. Button and scroll-bar pushes
 * block the widget's signals, so a pushed value does not come back as user input.
 */
#include "ui/panel_mirror.h"

#include "ui/fit_label.h"

#include <QSignalBlocker>

#include <algorithm>

namespace tavo::ui {

namespace {

QColor qcolour(Rgb c) {
    return {c.r, c.g, c.b};
}
QString qtext(const std::string& s) {
    return QString::fromStdString(s);
}

void setColour(QWidget* w, QPalette::ColorRole role, Rgb c) {
    QPalette pal = w->palette();
    pal.setColor(role, qcolour(c));
    w->setPalette(pal);
}

// True when the cached value is missing or differs; then it takes the new value.
template <class T, class U> bool changed(std::optional<T>& last, U T::*field, const U& now) {
    return !last || (*last).*field != now;
}

} // namespace

void ButtonMirror::push() {
    const Button& m = *model_;
    // The checked state is compared with the widget itself, not with last_, and before the early
    // return. A click that toggled the widget is therefore undone on the next push unless the
    // model agrees.
    if (widget_->isCheckable()) {
        const bool on = lamp_ ? colours::lampLit(lamp_->colour) : colours::showsOn(m.back);
        if (widget_->isChecked() != on) {
            const QSignalBlocker block(widget_);
            widget_->setChecked(on);
        }
    }
    if (last_ && last_->caption == m.caption && last_->back == m.back &&
        last_->enabled == m.enabled && last_->visible == m.visible)
        return;
    const QSignalBlocker block(widget_);
    if (changed(last_, &Button::caption, m.caption)) widget_->setText(qtext(m.caption));
    if (changed(last_, &Button::back, m.back)) setColour(widget_, QPalette::Button, m.back);
    if (changed(last_, &Button::enabled, m.enabled)) widget_->setEnabled(m.enabled);
    if (followVisible_ && changed(last_, &Button::visible, m.visible))
        widget_->setVisible(m.visible);
    last_ = m;
}

void LampMirror::push() {
    const Lamp& m = *model_;
    if (last_ && last_->colour == m.colour && last_->visible == m.visible &&
        last_->enabled == m.enabled)
        return;
    // The colour sets both the palette's background and the lit state, so the two change together.
    if (changed(last_, &Lamp::colour, m.colour)) {
        setColour(widget_, QPalette::Window, m.colour);
        widget_->setLit(colours::lampLit(m.colour));
    }
    if (changed(last_, &Lamp::visible, m.visible)) widget_->setVisible(m.visible);
    if (changed(last_, &Lamp::enabled, m.enabled)) widget_->setEnabled(m.enabled);
    last_ = m;
}

void LabelMirror::push() {
    const Label& m = *model_;
    if (last_ && last_->caption == m.caption && last_->fore == m.fore &&
        last_->visible == m.visible && last_->enabled == m.enabled &&
        (!followPlace_ || last_->place == m.place))
        return;
    // The label is placed again on the first push, when a new caption may change the size of a
    // text-sized label, or when a followed place moves.
    bool replace = !last_;
    if (changed(last_, &Label::caption, m.caption)) {
        widget_->setText(qtext(m.caption));
        replace = replace || sizing_ != Sizing::Fixed;
    }
    if (changed(last_, &Label::fore, m.fore)) {
        // The same colour whether enabled or not, as the display panels show it.
        QPalette pal = widget_->palette();
        pal.setColor(QPalette::All, QPalette::WindowText, qcolour(m.fore));
        pal.setColor(QPalette::Disabled, QPalette::WindowText, qcolour(m.fore));
        widget_->setPalette(pal);
    }
    if (changed(last_, &Label::visible, m.visible)) widget_->setVisible(m.visible);
    if (changed(last_, &Label::enabled, m.enabled)) widget_->setEnabled(m.enabled);
    if (followPlace_ && changed(last_, &Label::place, m.place)) replace = true;
    last_ = m;
    if (replace) placeWidget();
    // Refit runs on every push that gets past the early return, after the text and place are set.
    if (auto* fit = qobject_cast<FitLabel*>(widget_)) fit->refit();
}

void LabelMirror::placeWidget() {
    const Rect& r = followPlace_ ? model_->place : place_;
    QRect g = scale_.rect(r);
    // GrowLeft keeps the right edge. QRect::right() is left + width − 1, so a box at x 100 with
    // width 50 (right 149) and a hint of 80 gets left 149 + 1 − 80 = 70. A narrower hint leaves
    // the box as placed.
    if (sizing_ == Sizing::GrowLeft) {
        const int wanted = widget_->sizeHint().width();
        if (wanted > g.width()) g.setLeft(g.right() + 1 - wanted);
    } else if (sizing_ != Sizing::Fixed) {
        const QSize hint = widget_->sizeHint();
        g.setHeight(std::max(g.height(), hint.height()));
        // Both text-sized modes take at least the hint's height. ToTextFromLeft keeps the left
        // edge and takes the hint's width.
        if (sizing_ == Sizing::ToTextFromLeft) {
            g.setWidth(hint.width());
        } else {
            // The right end stays put (inside the panel that holds the label).
            int right = g.x() + g.width();
            // A box at x 100 with width 50, in a parent 120 wide, gets right 120; a hint of 60
            // then gives left 60.
            if (widget_->parentWidget()) right = std::min(right, widget_->parentWidget()->width());
            g.setLeft(right - hint.width());
            g.setWidth(hint.width());
        }
    }
    widget_->setGeometry(g);
}

void FrameMirror::push() {
    const Frame& m = *model_;
    if (last_ && last_->caption == m.caption && last_->enabled == m.enabled) return;
    if (changed(last_, &Frame::caption, m.caption)) widget_->setTitle(qtext(m.caption));
    if (changed(last_, &Frame::enabled, m.enabled)) widget_->setEnabled(m.enabled);
    last_ = m;
}

void PlaceMirror::push() {
    const Area& m = *model_;
    if (last_ && last_->place == m.place && last_->visible == m.visible) return;
    if (changed(last_, &Area::place, m.place)) widget_->setGeometry(scale_.rect(m.place));
    if (changed(last_, &Area::visible, m.visible)) widget_->setVisible(m.visible);
    last_ = m;
}

void BarMirror::push() {
    const ScrollBar& m = *model_;
    const State now{m.min(),       m.max(),   m.value(), m.smallChange,
                    m.largeChange, m.enabled, m.visible};
    // The user may have moved the widget to a place the engine refused.
    if (last_ && *last_ == now && widget_->value() == now.value) return;
    const QSignalBlocker block(widget_);
    if (!last_ || last_->min != now.min || last_->max != now.max) {
        // A toolkit bar may run from a larger minimum to a smaller maximum; Qt's may not.
        widget_->setRange(std::min(now.min, now.max), std::max(now.min, now.max));
        widget_->setInvertedAppearance(now.min > now.max);
        widget_->setInvertedControls(now.min > now.max);
    }
    // This is checked against the widget after any range change, because setRange may have clamped
    // the widget's value.
    if (widget_->value() != now.value) widget_->setValue(now.value);
    if (!last_ || last_->smallChange != now.smallChange) widget_->setSingleStep(now.smallChange);
    if (!last_ || last_->largeChange != now.largeChange) widget_->setPageStep(now.largeChange);
    if (!last_ || last_->enabled != now.enabled) widget_->setEnabled(now.enabled);
    if (!last_ || last_->visible != now.visible) widget_->setVisible(now.visible);
    last_ = now;
}

void TimerMirror::push() {
    const Timer& m = *model_;
    if (last_ && last_->enabled == m.enabled && last_->intervalMs == m.intervalMs) return;
    // The interval is set before any start, so the timer starts with the new interval.
    if (changed(last_, &Timer::intervalMs, m.intervalMs)) timer_->setInterval(m.intervalMs);
    if (changed(last_, &Timer::enabled, m.enabled)) {
        if (m.enabled)
            timer_->start();
        else
            timer_->stop();
    }
    last_ = m;
}

} // namespace tavo::ui
