/*
 * Shows a folder listing as a single-selection list and reports which row the user opens. showList
 * rebuilds the items only when the entries or the current index differ from what is shown. Entries
 * up to the current one get an open-folder icon and later ones a closed one, indented two spaces
 * per depth level, with the current row in bold. Enter and a left double-click both emit opened
 * with the row.
 */
#include "ui/directory_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace tavo::ui {

DirectoryListView::DirectoryListView(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideMiddle);
}

void DirectoryListView::showList(const DirectoryList& list) {
    // filled_ makes the first call build the list even when it equals the default-constructed
    // shown_.
    if (filled_ && list.entries == shown_.entries && list.current == shown_.current) return;
    // Signals are blocked while clearing and refilling, so selection changes made here reach no
    // listener.
    const QSignalBlocker block(this);
    clear();
    // The folder icons grow with the dialog's face.
    const int side = fontMetrics().height();
    setIconSize(QSize(side, side));
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const DirEntry& e = list.entries[i];
        const QString name = QString::fromStdString(e.name);
        auto* item = new QListWidgetItem(i <= list.current ? open : closed,
                                         QString(e.depth * 2, QChar(' ')) + name, this);
        item->setToolTip(QString::fromStdString(e.path));
        if (i == list.current) {
            QFont bold = font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    // A current index past the end selects no row.
    if (list.current < list.entries.size()) {
        setCurrentRow(static_cast<int>(list.current));
        scrollToItem(item(static_cast<int>(list.current)));
    }
    shown_ = list;
    filled_ = true;
}

void DirectoryListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is accepted even when no row is current, so it never reaches the dialog's default
        // button.
        if (currentRow() >= 0) emit opened(currentRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the event first; only a left double-click on an item emits, and one
    // on empty space emits nothing.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) emit opened(at.row());
}

} // namespace tavo::ui
