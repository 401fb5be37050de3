/*
 * Moves and resizes a fixed-size window, lifting its old size limits first.
 */
#include "FixedGeometry.h"

#include <QWidget>

void SetFixedGeometry(QWidget* window, const QRect& geometry) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(geometry);
    window->setFixedSize(geometry.size());
}
