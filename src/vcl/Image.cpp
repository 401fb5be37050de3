/*
 * Keeps a picture's place, size and visibility in the widget itself or, while a surface draws it,
 * in bounds_ and visible_. SetDrawnBy carries the state across, and the setters test drawnBy_ to
 * choose which to change. SetPicture ends in SetScale, so a new bitmap takes the scale already in
 * force.
 */
#include "Image.h"

#include "MouseEvents.h"
#include "SaverSurface.h"
#include "ScreenScale.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
}

// Passing from one surface straight to another copies nothing, since bounds_ and visible_ already
// hold the current state.
void TImage::SetDrawnBy(SaverSurface* surface) {
    if (surface && !drawnBy_) {
        bounds_ = geometry();
        visible_ = isVisibleTo(parentWidget());
    } else if (!surface && drawnBy_) {
        setGeometry(bounds_);
        setVisible(visible_);
    }
    drawnBy_ = surface;
}

void TImage::SetPicture(const TBitmap& picture) {
    picture_ = picture;
    painted_ = QPixmap();
    SetScale(scale_);
}

void TImage::SetScale(qreal scale) {
    scale_ = scale;
    // Rounded to whole pixels and at least 1 x 1, even for an empty bitmap: 33 x 20 at 0.5 gives
    // 17 x 10.
    const QSize size = (QSizeF(picture_.Size()) * scale).toSize().expandedTo(QSize(1, 1));
    if (drawnBy_) {
        bounds_.setSize(size);
        drawnBy_->PicturesChanged();
        return;
    }
    resize(size);
    // Resizing to an unchanged size repaints nothing, so a new bitmap of equal size needs this.
    update();
}

// While a surface draws it, straight on its own place: a tick moves all eleven pictures twice.
void TImage::SetTop(int top) {
    if (!drawnBy_) {
        if (top != y())
            move(x(), top);
    } else if (top != bounds_.top()) {
        bounds_.moveTop(top);
        Moved();
    }
}

void TImage::SetLeft(int left) {
    if (!drawnBy_) {
        if (left != x())
            move(left, y());
    } else if (left != bounds_.left()) {
        bounds_.moveLeft(left);
        Moved();
    }
}

void TImage::Moved() {
    // A hidden picture keeps its place for when it shows: nothing on the screen changes.
    if (visible_)
        drawnBy_->PicturesChanged();
}

void TImage::SetVisible(bool visible) {
    if (!drawnBy_) {
        setVisible(visible);
        return;
    }
    if (visible == visible_)
        return;
    visible_ = visible;
    drawnBy_->PicturesChanged();
}

void TImage::paintEvent(QPaintEvent*) {
    if (painted_.isNull() && !picture_.Empty())
        painted_ = QPixmap::fromImage(picture_.Image());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ScalesSmoothly(scale_));
    painter.drawPixmap(rect(), painted_);
}

bool TImage::event(QEvent* e) {
    return KeepMouseEvent(e) || QWidget::event(e);
}
