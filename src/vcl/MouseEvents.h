#pragma once
// Pictures and labels keep the mouse events over them, so that they never reach the window
// beneath (whose handlers would end the saver).

#include <QEvent>

// Takes `e` when it is a mouse event; true when it was taken.
inline bool KeepMouseEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        e->accept();
        return true;
    default:
        return false;
    }
}
