#pragma once
// A picture: draws its bitmap at the bitmap's own size, opaque, and keeps the mouse
// events over it, so they never reach the window beneath.

#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const QPixmap& picture); // sizes itself to the bitmap
    // Draws the bitmap at `scale` times its size (smoothly below 1, pixel-sharp otherwise).
    void SetScale(qreal scale);
    const QPixmap& Picture() const { return picture_; }

    int Top() const { return y(); }
    int Left() const { return x(); }
    void SetTop(int top) { move(x(), top); }
    void SetLeft(int left) { move(left, y()); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QPixmap picture_;
    qreal scale_ = 1.0;
};
