#pragma once
// Draws the saver's picture on the X server itself: each bitmap is uploaded once as a server
// pixmap, the window's own background is black, and a change of the shown picture or its place
// is composed off screen and reaches the window as one copy. The pictures stay the form's
// components; this only mirrors what they show.

#include "CoalescedCall.h"
#include "PixelFormat.h"
#include "SaverSurface.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>

struct xcb_connection_t;

class X11Pictures : public QObject {
public:
    // For a window on `c` of `depth` whose pixels are `format`; `ratio` device pixels per
    // logical one.
    X11Pictures(xcb_connection_t* c, uint32_t window, uint8_t depth, const PixelFormat& format,
                qreal ratio, SaverPictures pictures);
    ~X11Pictures() override;

    // Draws once for every change made until the event loop runs again.
    void ScheduleDraw();
    // The server cleared part of the window (it was covered, or grew): draw the picture again.
    void Exposed();

private:
    struct Uploaded {
        uint32_t pixmap;
        QSize size;
    };

    void Draw();
    QRect DeviceRect(const SaverPicture* image) const;
    uint32_t PixmapFor(const SaverPicture* image, QSize size);
    // The scratch for a picture of `size`, black around the place it is copied to.
    void PrepareScratch(QSize size);

    xcb_connection_t* c_;
    uint32_t window_;
    uint8_t depth_;
    PixelFormat format_;
    qreal ratio_;
    SaverPictures pictures_;
    uint32_t gc_ = 0;
    std::map<const SaverPicture*, Uploaded> pixmaps_;
    // Where a step is composed before it goes to the window: the picture in the middle, a
    // black margin of half its size around it that nothing ever draws on.
    uint32_t scratch_ = 0;
    QSize scratchPicture_;
    QPoint scratchMargin_;
    QRect drawn_; // where the window shows a picture now, in device pixels
    CoalescedCall draw_{[this] { Draw(); }};
};
