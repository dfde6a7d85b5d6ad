/*
 * Brings the saved reference traces back into the analyzer and keeps the settings in step with
 * them. The restore runs once through form.act with one redraw at the end; after that, each
 * changed signal of the traces menu writes the text of every slot back and syncs.
 */
#include "app/kept_traces.h"

#include "app/settings.h"
#include "instrument/analyzer.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/traces_menu.h"

#include <QObject>

namespace tavo::app {

void keepTraces(ui::MainWindow& window, Settings& settings) {
    ui::FrmMain& form = window.form();
    form.act([&form, &settings] {
        Analyzer& a = form.analyzer();
        for (int slot = 0; slot < ReferenceTraces::kSlots; ++slot)
            a.references.restore(slot, settings.trace(slot).toStdString());
        a.drawscreens();
    });
    window.traces().follow();
    // Every slot is rewritten on each change, not only the one that changed.
    QObject::connect(&window.traces(), &ui::TracesMenu::changed, &window, [&form, &settings] {
        const ReferenceTraces& r = form.analyzer().references;
        for (int slot = 0; slot < ReferenceTraces::kSlots; ++slot)
            settings.setTrace(slot, QString::fromStdString(r.settingsText(slot)));
        settings.sync();
    });
}

} // namespace tavo::app
