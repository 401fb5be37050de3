#pragma once
// Draws the pictures of a full-screen window on the X server itself: each bitmap is uploaded
// once as a server pixmap, the window's own background is black, and a change of the shown
// picture or its place is composed off screen and reaches the window as one copy. Qt's backing
// store (a client-side copy of the whole screen, redrawn and sent on every change) is never
// allocated. The pictures stay ordinary TImage components; this only mirrors what they show.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>

class QWidget;
class TImage;

class X11Pictures : public QObject {
public:
    // False when the window's visual is not one whose pixels we can write directly; Qt's own
    // painting serves then.
    static bool Supported(QWidget* window);

    X11Pictures(QWidget* window, uint32_t windowId);
    ~X11Pictures() override;

    // Draws what is shown now; then follows every change.
    void Start();
    // The server cleared part of the window (it was covered): draw the picture again.
    void Exposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleDraw();
    void Draw();
    TImage* ShownPicture() const;
    QRect DeviceRect(const TImage* image) const;
    uint32_t PixmapFor(TImage* image);
    uint32_t ScratchFor(QSize size);

    QWidget* window_;
    QList<TImage*> images_; // in creation order, so the last shown one lies on top
    uint32_t windowId_;
    uint32_t gc_ = 0;
    uint8_t depth_ = 0;
    std::map<const TImage*, uint32_t> pixmaps_;
    uint32_t scratch_ = 0; // where a step is composed before it goes to the window
    QSize scratchSize_;
    QRect drawn_; // where the window shows a picture now, in device pixels
    bool drawScheduled_ = false;
};
