/*
 * Paints a bitmap at a chosen scale and tells a listener when picture, scale, position or
 * visibility is changed through its setters. The pixmap is made at the first paint and reused
 * until SetPicture() drops it.
 */
#include "Image.h"

#include "MouseEvents.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
}

void TImage::Changed() const {
    if (changed_)
        changed_();
}

void TImage::SetPicture(const TBitmap& picture) {
    picture_ = picture;
    painted_ = QPixmap();
    SetScale(scale_);
}

void TImage::SetScale(qreal scale) {
    scale_ = scale;
    const QSize size = (QSizeF(picture_.Size()) * scale).toSize();
    // Never smaller than one pixel: a 10 by 10 bitmap at scale 0.01 rounds to 0 by 0 and becomes 1
    // by 1.
    resize(size.expandedTo(QSize(1, 1)));
    update();
    Changed();
}

void TImage::SetTop(int top) {
    if (top == y())
        return;
    move(x(), top);
    Changed();
}

void TImage::SetLeft(int left) {
    if (left == x())
        return;
    move(left, y());
    Changed();
}

void TImage::SetVisible(bool visible) {
    // Visibility is taken relative to the parent, so a change is noticed even while the parent is
    // hidden.
    const bool was = Visible();
    setVisible(visible);
    if (visible != was)
        Changed();
}

void TImage::paintEvent(QPaintEvent*) {
    if (painted_.isNull() && !picture_.Empty())
        painted_ = QPixmap::fromImage(picture_.Image());
    QPainter painter(this);
    // Pixels stay sharp when enlarged (a high-density screen); shrinking averages them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
    painter.drawPixmap(rect(), painted_);
}

bool TImage::event(QEvent* e) {
    return KeepMouseEvent(e) || QWidget::event(e);
}
