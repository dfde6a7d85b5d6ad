/*
 * Swallows the user's input while installed: each key press is eaten after noting whether it was
 * Esc, pointer, touch, tablet, drag, shortcut and input-method events are eaten, and a close
 * request is refused. Other events, such as paints and timers, pass on to QObject's default
 * handling.
 */
#include "ui/busy_input.h"

#include <QEvent>
#include <QKeyEvent>

namespace tavo::ui {

bool BusyInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Esc is eaten like every other key; only the flag records it, read by escPressed() and
        // cleared by reset().
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escPressed_ = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    case QEvent::Close:
        // Closing the window would pull it from under the running handler.
        event->ignore();
        // ignore() marks the close as refused, and returning true keeps the window's own close
        // handling from running.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tavo::ui
