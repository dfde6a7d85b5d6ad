// Placeholder until the save dialog lands.
#include "ui/frmoutput.h"

namespace tavo::ui {
Frmoutput::Frmoutput(SaveChooser& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {}
} // namespace tavo::ui
