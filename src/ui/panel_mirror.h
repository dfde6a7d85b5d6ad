#pragma once
// One mirror per control: pushes the control's part of the panel model into its widget with
// the widget's signals blocked, and touches the widget only where a property has changed
// since the last push (the window pushes after every timer tick).

#include "core/panel.h"
#include "ui/lamp_widget.h"
#include "ui/layout_scale.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace tavo::ui {

class ButtonMirror {
  public:
    // followVisible false: the widget keeps the visibility it was built with.
    ButtonMirror(const Button& model, QPushButton* widget, bool followVisible = true)
        : model_(&model), widget_(widget), followVisible_(followVisible) {}
    void push();
    QPushButton* widget() const { return widget_; }
    // A checkable button (a toggle) is checked when its back colour shows it on, or, given a
    // lamp, when that lamp is lit (the generators' power).
    void checkedBy(const Lamp* lamp) { lamp_ = lamp; }

  private:
    const Button* model_;
    QPushButton* widget_;
    bool followVisible_;
    std::optional<Button> last_;
    const Lamp* lamp_ = nullptr;
};

class LampMirror {
  public:
    LampMirror(const Lamp& model, LampWidget* widget) : model_(&model), widget_(widget) {}
    void push();

  private:
    const Lamp* model_;
    LampWidget* widget_;
    std::optional<Lamp> last_;
};

class LabelMirror {
  public:
    // GrowLeft: the place's box, widened leftwards (its right end staying) when the text
    // needs more room.
    enum class Sizing { Fixed, ToTextFromLeft, ToTextFromRight, GrowLeft };
    // place: where the label stands when the model does not place it (followPlace false).
    LabelMirror(const Label& model, QLabel* widget, const LayoutScale& scale, bool followPlace,
                Rect place, Sizing sizing)
        : model_(&model), widget_(widget), scale_(scale), followPlace_(followPlace), place_(place),
          sizing_(sizing) {}
    void push();
    QLabel* widget() const { return widget_; }
    // A new zoom: the next push places the label again.
    void setScale(const LayoutScale& scale) {
        scale_ = scale;
        last_.reset();
    }

  private:
    void placeWidget();

    const Label* model_;
    QLabel* widget_;
    LayoutScale scale_;
    bool followPlace_;
    Rect place_;
    Sizing sizing_;
    std::optional<Label> last_;
};

class FrameMirror {
  public:
    FrameMirror(const Frame& model, QGroupBox* widget) : model_(&model), widget_(widget) {}
    void push();

  private:
    const Frame* model_;
    QGroupBox* widget_;
    std::optional<Frame> last_;
};

// A panel or drawing area whose place and visibility the model holds.
class PlaceMirror {
  public:
    PlaceMirror(const Area& model, QWidget* widget, const LayoutScale& scale)
        : model_(&model), widget_(widget), scale_(scale) {}
    void push();
    // A new zoom: the next push places the widget again.
    void setScale(const LayoutScale& scale) {
        scale_ = scale;
        last_.reset();
    }

  private:
    const Area* model_;
    QWidget* widget_;
    LayoutScale scale_;
    std::optional<Area> last_;
};

class BarMirror {
  public:
    BarMirror(const ScrollBar& model, QScrollBar* widget) : model_(&model), widget_(widget) {}
    void push();
    QScrollBar* widget() const { return widget_; }

  private:
    struct State {
        int min, max, value, smallChange, largeChange;
        bool enabled, visible;
        friend bool operator==(const State&, const State&) = default;
    };
    const ScrollBar* model_;
    QScrollBar* widget_;
    std::optional<State> last_;
};

class TimerMirror {
  public:
    TimerMirror(const Timer& model, QTimer* timer) : model_(&model), timer_(timer) {}
    void push();

  private:
    const Timer* model_;
    QTimer* timer_;
    std::optional<Timer> last_;
};

} // namespace tavo::ui
