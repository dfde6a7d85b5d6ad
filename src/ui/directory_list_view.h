#pragma once
// The directory list of the file dialogs: the open folders from the root down to the current
// one (highlighted), then its sub-folders, indented by depth. A double-click or Enter opens the
// folder under the cursor; the key goes no further, so it never presses the dialog's OK.

#include "files/folder_listing.h"

#include <QListWidget>

namespace tavo::ui {

class DirectoryListView : public QListWidget {
    Q_OBJECT
  public:
    explicit DirectoryListView(QWidget* parent = nullptr);

    // Shows the list (rebuilt only when it differs from what is shown), the current folder
    // selected.
    void showList(const DirectoryList& list);

  signals:
    // The user opened entry row.
    void opened(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    DirectoryList shown_;
    bool filled_ = false;
};

} // namespace tavo::ui
