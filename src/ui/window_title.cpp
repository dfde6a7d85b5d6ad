// The window's title names what is measured: the loaded files or the live input's device,
// before the instrument's caption, as desktop programs name their document.
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/recent_files_menu.h"

namespace tavo::ui {

void MainWindow::followSource() {
    const Analyzer& a = form_->analyzer();
    const QString source = QString::fromStdString(a.sourcename());
    if (source != titleSource_ || windowTitle().isEmpty()) {
        titleSource_ = source;
        const QString caption = form_->windowTitle();
        setWindowTitle(source.isEmpty() ? caption : source + QStringLiteral(" — ") + caption);
    }
    if (a.loadedfiles != lastLoaded_) {
        lastLoaded_ = a.loadedfiles;
        recent_->loaded(lastLoaded_);
    }
}

} // namespace tavo::ui
