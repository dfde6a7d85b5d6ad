/*
 * Mirrors the analyzer's reference traces in a menu: two fixed actions to store and import, then
 * one submenu per slot, all kSlots built once and hidden while unused. Each action that alters the
 * traces runs through change(), which applies the edit through form_.act, refreshes every submenu
 * with follow() and emits changed(). Export goes through form_.act alone, since it alters no
 * trace. follow() also runs each time the menu is about to show, so edits made elsewhere appear
 * before the user sees the entries.
 */
#include "ui/traces_menu.h"

#include "instrument/analyzer.h"
#include "instrument/trace_actions.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>

namespace tavo::ui {

namespace {

const QString kExportTitle = QStringLiteral("トレースを書き出す");
const QString kImportTitle = QStringLiteral("トレースを読み込む");
const QString kFilter = QStringLiteral("CSV (*.csv *.txt);;* (*)");

// Slot 0 gives a name ending in 1: object names count from one.
QString slotName(const char* what, int slot) {
    return QStringLiteral("%1%2").arg(QLatin1String(what)).arg(slot + 1);
}

// encodeName gives the file system's local encoding, so the engine's std::string carries the bytes
// the operating system expects.
std::string fileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

TracesMenu::TracesMenu(MainWindow& window, FrmMain& form, QMenu* menu)
    : QObject(menu), window_(window), form_(form), menu_(menu) {
    setObjectName(QStringLiteral("tracesMenu"));
    QAction* store = menu_->addAction(QString());
    store->setObjectName(QStringLiteral("actionStoreTrace"));
    window_.addText(store, QStringLiteral("トレースを保存(&S)"));
    connect(store, &QAction::triggered, this, [this] {
        change([this] {
            // The default name passes through shown() so a stored trace is named in the window's
            // language.
            storeScreenTrace(
                form_.analyzer(),
                window_.shown(QString::fromUtf8(tracetext::kDefaultName)).toStdString());
        });
    });
    QAction* import = menu_->addAction(QString());
    import->setObjectName(QStringLiteral("actionImportTrace"));
    window_.addText(import, QStringLiteral("トレースを読み込む(&I)…"));
    connect(import, &QAction::triggered, this, &TracesMenu::chooseImport);
    menu_->addSeparator();
    // Every slot's entries exist from the start; follow() shows only the used ones.
    for (int slot = 0; slot < kSlots; ++slot) addSlot(slot);
    connect(menu_, &QMenu::aboutToShow, this, &TracesMenu::follow);
    follow();
}

void TracesMenu::addSlot(int slot) {
    SlotEntries& e = slots_[static_cast<std::size_t>(slot)];
    e.menu = menu_->addMenu(QString());
    e.menu->setObjectName(slotName("mnuTrace", slot));
    e.shown = e.menu->addAction(QString());
    e.shown->setObjectName(slotName("actionTraceShown", slot));
    e.shown->setCheckable(true);
    window_.addText(e.shown, QStringLiteral("表示する(&V)"));
    connect(e.shown, &QAction::triggered, this, [this, slot](bool on) {
        change([this, slot, on] { showTrace(form_.analyzer(), slot, on); });
    });
    e.difference = e.menu->addAction(QString());
    e.difference->setObjectName(slotName("actionTraceDifference", slot));
    e.difference->setCheckable(true);
    window_.addText(e.difference, QStringLiteral("このトレースとの差(&F)"));
    connect(e.difference, &QAction::triggered, this, [this, slot](bool on) {
        // Unchecking sends -1, which asks for no difference trace at all.
        change([this, slot, on] { differenceTo(form_.analyzer(), on ? slot : -1); });
    });
    QAction* rename = e.menu->addAction(QString());
    rename->setObjectName(slotName("actionTraceRename", slot));
    window_.addText(rename, QStringLiteral("名前を変更(&R)…"));
    connect(rename, &QAction::triggered, this,
            [this, slot] { change([this, slot] { renameTrace(form_.analyzer(), slot); }); });
    QAction* exportTo = e.menu->addAction(QString());
    exportTo->setObjectName(slotName("actionTraceExport", slot));
    window_.addText(exportTo, QStringLiteral("書き出す(&E)…"));
    connect(exportTo, &QAction::triggered, this, [this, slot] { chooseExport(slot); });
    QAction* remove = e.menu->addAction(QString());
    remove->setObjectName(slotName("actionTraceDelete", slot));
    window_.addText(remove, QStringLiteral("削除(&D)"));
    connect(remove, &QAction::triggered, this,
            [this, slot] { change([this, slot] { removeTrace(form_.analyzer(), slot); }); });
}

// follow() must come after the edit so the checks reflect the engine's new state; changed() comes
// last so listeners see the finished result.
template <class Change> void TracesMenu::change(Change&& c) {
    form_.act(c);
    follow();
    emit changed();
}

void TracesMenu::follow() {
    const ReferenceTraces& r = form_.analyzer().references;
    for (int slot = 0; slot < kSlots; ++slot) {
        SlotEntries& e = slots_[static_cast<std::size_t>(slot)];
        const bool used = r.used(slot);
        // Hiding the submenu's own action hides the whole entry in the parent menu.
        e.menu->menuAction()->setVisible(used);
        if (!used) continue;
        // The user's own name, never translated; the swatch is the colour it is drawn in.
        e.menu->setTitle(QString::fromStdString(r.trace(slot).name)
                             .replace(QLatin1Char('&'), QStringLiteral("&&")));
        const Rgb c = r.colour(slot);
        QPixmap swatch(16, 16);
        swatch.fill(QColor(c.r, c.g, c.b));
        e.menu->setIcon(QIcon(swatch));
        e.shown->setChecked(r.shown(slot));
        // difference() holds a single slot, so at most one submenu's difference entry is checked.
        e.difference->setChecked(r.difference() == slot);
    }
}

void TracesMenu::chooseExport(int slot) {
    // An unused slot has no trace to name or write, so the request is dropped.
    if (!form_.analyzer().references.used(slot)) return;
    // The suggested file is the trace's name plus ".csv" in the current directory.
    const QString start = QDir::current().filePath(
        QString::fromStdString(form_.analyzer().references.trace(slot).name) +
        QStringLiteral(".csv"));
    const QString path =
        QFileDialog::getSaveFileName(&window_, window_.shown(kExportTitle), start, kFilter);
    if (path.isEmpty()) return;
    // Not routed through change(): exporting leaves the traces as they were, so there is nothing
    // to mirror or remember.
    form_.act([this, slot, &path] { exportTraceFile(form_.analyzer(), slot, fileName(path)); });
}

void TracesMenu::chooseImport() {
    const QString path = QFileDialog::getOpenFileName(&window_, window_.shown(kImportTitle),
                                                      QDir::currentPath(), kFilter);
    if (path.isEmpty()) return;
    // Routed through change() because an import adds a trace the menu must show.
    change([this, &path] { importTraceFile(form_.analyzer(), fileName(path)); });
}

} // namespace tavo::ui
