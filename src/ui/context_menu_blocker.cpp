/*
 * Installs itself on the application as an event filter for its lifetime, consumes every
 * ContextMenu event and passes all others on.
 */
#include "ui/context_menu_blocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavo::ui {

ContextMenuBlocker::ContextMenuBlocker(QObject* parent) : QObject(parent) {
    // If there is no application object yet, nothing is installed.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ContextMenuBlocker::~ContextMenuBlocker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ContextMenuBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace tavo::ui
