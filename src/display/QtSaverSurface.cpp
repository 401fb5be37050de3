/*
 * Presents the form as a frameless Qt window over the whole virtual desktop, and fits it again
 * whenever that area changes.
 */
#include "QtSaverSurface.h"

#include "FixedGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QtSaverSurface::QtSaverSurface(QWidget* window, bool stayOnTop)
    : window_(window), stayOnTop_(stayOnTop) {}

void QtSaverSurface::Cover() {
    SetFixedGeometry(window_, QGuiApplication::primaryScreen()->virtualGeometry());
}

void QtSaverSurface::Show() {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (stayOnTop_)
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags hides a window that is already visible, so they are set before it is
    // shown.
    window_->setWindowFlags(flags);
    Cover();
    // Screens added, removed or resized while it runs.
    connect(QGuiApplication::primaryScreen(), &QScreen::virtualGeometryChanged, this,
            [this] { Cover(); });
    window_->showFullScreen();
    window_->raise();
    window_->activateWindow();
}
