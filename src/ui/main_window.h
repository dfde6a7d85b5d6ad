#pragma once
// The program's top-level window: the menu bar over the analyzer's front panel. The form
// below the bar is FrmMain, unchanged; the menus only reach the engine through the same
// handlers the panel's controls use.

#include <QMainWindow>

class QMenu;

namespace tavo::ui {

class FrmMain;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // zoom 0 chooses the zoom from the screen the window opens on.
    explicit MainWindow(double zoom = 0, QWidget* parent = nullptr);
    ~MainWindow() override;

    FrmMain& form() { return *form_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* inputMenu() const { return inputMenu_; }
    QMenu* outputMenu() const { return outputMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Each menu is filled in the file named after what it holds.
    void buildFileMenu();   // main_menus.cpp
    void buildViewMenu();   // main_menus.cpp
    void buildHelpMenu();   // main_menus.cpp
    void buildInputMenu();  // live_menus.cpp
    void buildOutputMenu(); // live_menus.cpp

    FrmMain* form_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* inputMenu_ = nullptr;
    QMenu* outputMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
};

} // namespace tavo::ui
