#include "Image.h"

#include <QEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    resize(picture.deviceIndependentSize().toSize());
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Pixels stay sharp at any scale factor.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture_);
}

bool TImage::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        e->accept();
        return true;
    default:
        return QWidget::event(e);
    }
}
