#pragma once
// A picture: draws its bitmap at the bitmap's own size, opaque, and keeps the mouse
// events over it, so they never reach the window beneath.

#include "Bitmap.h"
#include "SaverSurface.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

class TImage final : public QWidget, public SaverPicture {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const TBitmap& picture); // sizes itself to the bitmap
    // Draws the bitmap at `scale` times its size (smoothly below 1, pixel-sharp otherwise).
    void SetScale(qreal scale);
    const TBitmap& Picture() const { return picture_; }
    QImage Pixels() const override { return picture_.Image(); }

    int Top() const { return Bounds().y(); }
    int Left() const { return Bounds().x(); }
    void SetTop(int top);
    void SetLeft(int left);
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }
    bool Visible() const override { return drawnBy_ ? visible_ : isVisibleTo(parentWidget()); }
    void SetVisible(bool visible);
    // Its place and size in the form.
    QRect Bounds() const override { return drawnBy_ ? bounds_ : geometry(); }

    // The saver's surface that draws the picture itself, which then hears of each change of
    // what it shows or where; null when Qt draws it as a widget. While a surface draws it, the
    // picture keeps its place and whether it shows by itself and leaves the widget as it was:
    // it is never on the screen as a widget then, and a tick changes it two dozen times.
    void SetDrawnBy(SaverSurface* surface);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Tells the surface that draws it of a new place.
    void Moved();

    TBitmap picture_;
    QPixmap painted_; // the bitmap's pixels, read at the first paint for the later ones
    qreal scale_ = 1.0;
    SaverSurface* drawnBy_ = nullptr;
    QRect bounds_;         // while a surface draws it
    bool visible_ = false; // while a surface draws it
};
