// Placeholders until the file dialogs land.
#include "ui/frm_file.h"
#include "ui/frmoutput.h"

namespace tavo::ui {
FrmFile::FrmFile(FileChooser& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {}
Frmoutput::Frmoutput(SaveChooser& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {}
} // namespace tavo::ui
