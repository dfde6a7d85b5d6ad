// The File, View and Help menus.
#include "ui/main_window.h"

namespace tavo::ui {

void MainWindow::buildFileMenu() {}
void MainWindow::buildViewMenu() {}
void MainWindow::buildHelpMenu() {}

} // namespace tavo::ui
