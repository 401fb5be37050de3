/*
 * Covers all screens with a window, through X11Surface where that is available and otherwise by
 * Qt's own full-screen request over the virtual desktop.
 */
#include "FullScreen.h"

#include "X11Surface.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

QRect AllScreensGeometry() {
    return QGuiApplication::primaryScreen()->virtualGeometry();
}

void SetFixedGeometry(QWidget* window, const QRect& geometry) {
    // The limits of the earlier fixed size would clamp setGeometry(), so both are lifted before it
    // and set again after.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(geometry);
    window->setFixedSize(geometry.size());
}

void ShowCoveringAllScreens(QWidget* window, bool stayOnTop) {
    if (X11Surface::Available()) {
        // A full-screen request alone leaves the window at its dialog size on a bare X server.
        (new X11Surface(window))->Show();
        return;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Done before showing, since changing the flags hides a visible window.
    window->setWindowFlags(flags);
    SetFixedGeometry(window, AllScreensGeometry());
    window->showFullScreen();
    window->raise();
    window->activateWindow();
}
