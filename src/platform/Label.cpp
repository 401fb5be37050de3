/*
 * A transparent text label that consumes the mouse events over it, so its parent does not get
 * them.
 */
#include "Label.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent, const QString& caption, Qt::Alignment alignment,
               const QColor& color, const QFont& font)
    : QLabel(caption, parent) {
    setAlignment(alignment | Qt::AlignTop);
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoMousePropagation);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

bool TLabel::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Returning true here keeps QLabel's own mouse handling from running.
        e->accept();
        return true;
    default:
        return QLabel::event(e);
    }
}
