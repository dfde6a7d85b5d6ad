// Placeholder until the input file dialog lands.
#include "ui/frm_file.h"

namespace tavo::ui {
FrmFile::FrmFile(FileChooser& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {}
} // namespace tavo::ui
