/*
 * Sets up a transparent, top-aligned text label and offers each event to KeepMouseEvent before
 * QLabel sees it.
 */
#include "Label.h"

#include "MouseEvents.h"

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
    // Without tracking, Qt delivers moves only while a button is held.
    setMouseTracking(true);
}

bool TLabel::event(QEvent* e) {
    return KeepMouseEvent(e) || QLabel::event(e);
}
