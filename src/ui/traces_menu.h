#pragma once
// View ▸ Reference traces: storing what the active screen shows, importing a saved frame file,
// and for each stored trace showing it, dividing the live screen by it, renaming, exporting
// and deleting it. The engine keeps the traces; this menu only mirrors them.

#include <QObject>

#include <array>

class QAction;
class QMenu;

namespace tavo::ui {

class FrmMain;
class MainWindow;

class TracesMenu : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSlots = 4;

    // Fills menu (already placed in the window's menus) with the entries.
    TracesMenu(MainWindow& window, FrmMain& form, QMenu* menu);

    // The menu entries as the engine's traces stand now.
    void follow();
    // Asks for the file to export slot's trace to, and writes it there.
    void chooseExport(int slot);
    // Asks for a saved frame file and imports it.
    void chooseImport();

  signals:
    // The stored traces changed (to be remembered between runs).
    void changed();

  private:
    struct SlotEntries {
        QMenu* menu = nullptr;
        QAction* shown = nullptr;
        QAction* difference = nullptr;
    };
    void addSlot(int slot);
    // Runs a change of the traces through the form, then mirrors it and tells of it.
    template <class Change> void change(Change&& c);

    MainWindow& window_;
    FrmMain& form_;
    QMenu* menu_;
    std::array<SlotEntries, kSlots> slots_{};
};

} // namespace tavo::ui
