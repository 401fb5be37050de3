#pragma once

#include <QRect>

class QWidget;

// Gives a window of fixed design size another place and size, fixed again.
void SetFixedGeometry(QWidget* window, const QRect& geometry);
