#pragma once
// A picture: draws its bitmap at the bitmap's own size, opaque, and keeps the mouse
// events over it, so they never reach the window beneath.

#include "Bitmap.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const TBitmap& picture); // sizes itself to the bitmap
    // Draws the bitmap at `scale` times its size (smoothly below 1, pixel-sharp otherwise).
    void SetScale(qreal scale);
    const TBitmap& Picture() const { return picture_; }

    int Top() const { return y(); }
    int Left() const { return x(); }
    void SetTop(int top);
    void SetLeft(int left);
    int Width() const { return width(); }
    int Height() const { return height(); }
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible);

    // Runs after each change of what the picture shows or where (a surface that draws the
    // picture itself follows it so; a form that is not a window of its own gets no paint or
    // move events for it).
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Changed() const;

    TBitmap picture_;
    QPixmap painted_; // the bitmap's pixels, read at the first paint for the later ones
    qreal scale_ = 1.0;
    std::function<void()> changed_;
};
