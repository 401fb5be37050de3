#pragma once
// Shows a window as a surface that covers every screen.

#include <QRect>

class QWidget;

void ShowCoveringAllScreens(QWidget* window, bool stayOnTop);

// The area of every screen together (the root window on X).
QRect AllScreensGeometry();
// Gives a window of fixed design size another place and size, fixed again.
void SetFixedGeometry(QWidget* window, const QRect& geometry);
