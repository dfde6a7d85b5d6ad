#pragma once
// A lamp of the front panel: a small area in the lamp's colour which tells assistive tools
// whether it is lit, as a read-only check box.

#include <QWidget>

namespace tavo::ui {

class LampWidget : public QWidget {
    Q_OBJECT
  public:
    explicit LampWidget(QWidget* parent);
    // Lit or dark, as assistive tools are told; the colour is set apart (the palette's Window).
    void setLit(bool lit);
    bool lit() const { return lit_; }

  private:
    bool lit_ = false;
};

} // namespace tavo::ui
