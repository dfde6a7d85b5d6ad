/*
 * Keeps the list of recently loaded file sets, each a list of paths, and shows it as a submenu of
 * the main window's menu. The list goes in and out as Qt string lists (setEntries, entries) but is
 * held in RecentFiles as std::string lists. The submenu's items are rebuilt each time it is about
 * to open, so they follow the current list. Choosing an item reopens its files through the window,
 * and clearing empties the list and greys the menu.
 */
#include "ui/recent_files_menu.h"

#include "ui/main_window.h"

#include <QAction>
#include <QMenu>

namespace tavo::ui {

namespace {

// Names as the window hands them to the engine (MainWindow::openFiles).
QStringList qpaths(const RecentFiles::Entry& entry) {
    QStringList paths;
    for (const std::string& p : entry) paths << QString::fromStdString(p);
    return paths;
}

RecentFiles::Entry stdpaths(const QStringList& paths) {
    RecentFiles::Entry entry;
    for (const QString& p : paths) entry.push_back(p.toStdString());
    return entry;
}

} // namespace

RecentFilesMenu::RecentFilesMenu(MainWindow& window, QMenu& menu)
    : QObject(&window), window_(window), menu_(menu.addMenu(QString())) {
    setObjectName(QStringLiteral("RecentFilesMenu"));
    menu_->setObjectName(QStringLiteral("menuRecentFiles"));
    window_.addText(menu_, QStringLiteral("最近使ったファイル(&R)"));
    connect(menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
    // A menu with nothing in it would not open: the bar's item is greyed until a load.
    menu_->setEnabled(false);
}

void RecentFilesMenu::setEntries(const QList<QStringList>& entries) {
    std::vector<RecentFiles::Entry> remembered;
    for (const QStringList& e : entries) remembered.push_back(stdpaths(e));
    recent_ = RecentFiles(remembered);
    // The restored list greys the menu when empty and enables it otherwise.
    menu_->setEnabled(!recent_.entries().empty());
}

QList<QStringList> RecentFilesMenu::entries() const {
    QList<QStringList> list;
    for (const RecentFiles::Entry& e : recent_.entries()) list << qpaths(e);
    return list;
}

void RecentFilesMenu::loaded(const std::vector<std::string>& files) {
    const auto before = recent_.entries();
    recent_.add(files);
    // A load that leaves the list unchanged neither enables the menu nor emits changed.
    if (recent_.entries() == before) return;
    menu_->setEnabled(true);
    emit changed(entries());
}

void RecentFilesMenu::fill() {
    // The previous opening's items go first, so entries are never doubled.
    menu_->clear();
    int n = 0;
    for (const RecentFiles::Entry& e : recent_.entries()) {
        // n counts from 1, so the first entry gets the key 1. An ampersand in a file name is
        // doubled to show as itself, e.g. A&B becomes A&&B.
        ++n;
        // &1 … &8: each entry has its digit as the key.
        QString text =
            QStringLiteral("&%1 ").arg(n) +
            QString::fromStdString(fileNames(e)).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = menu_->addAction(text);
        const QStringList paths = qpaths(e);
        item->setToolTip(paths.join(QLatin1Char('\n')));
        item->setStatusTip(paths.join(QStringLiteral(", ")));
        // paths is captured by value, so each item keeps its own list after the loop moves on.
        connect(item, &QAction::triggered, this, [this, paths] { window_.openFiles(paths); });
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(window_.shown(QStringLiteral("一覧を消去(&C)")));
    clear->setObjectName(QStringLiteral("actionClearRecent"));
    connect(clear, &QAction::triggered, this, [this] {
        recent_.clear();
        menu_->setEnabled(false);
        emit changed({});
    });
}

} // namespace tavo::ui
