// The Input and Output menus.
#include "ui/main_window.h"

namespace tavo::ui {

void MainWindow::buildInputMenu() {}
void MainWindow::buildOutputMenu() {}

} // namespace tavo::ui
