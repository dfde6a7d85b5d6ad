#pragma once
// File ▸ Open Recent: the data files of the last loads (the engine's RecentFiles), opened again
// as the command line opens them.

#include "files/recent_files.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QMenu;

namespace tavo::ui {

class MainWindow;

class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    // Adds the submenu to menu.
    RecentFilesMenu(MainWindow& window, QMenu& menu);
    // The entries remembered from the last run, newest first.
    void setEntries(const QList<QStringList>& entries);
    QList<QStringList> entries() const;
    // A load of these files (full names, ChA's first): their entry goes to the top.
    void loaded(const std::vector<std::string>& files);
    QMenu* menu() const { return menu_; }

  signals:
    // The list changed (a load, or the user cleared it): to be remembered.
    void changed(const QList<QStringList>& entries);

  private:
    void fill();

    MainWindow& window_;
    QMenu* menu_;
    RecentFiles recent_;
};

} // namespace tavo::ui
