#pragma once
// The program shows no context menus: the right button asks for help on the controls that
// have it and does nothing anywhere else. Installed on the application, this filter swallows
// every context-menu request before a widget (a scroll bar's "Scroll here" menu, a text box's
// edit menu) can open its own.

#include <QObject>

namespace tavo::ui {

class ContextMenuBlocker : public QObject {
    Q_OBJECT
  public:
    // Watches the whole application while it lives.
    explicit ContextMenuBlocker(QObject* parent = nullptr);
    ~ContextMenuBlocker() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo::ui
