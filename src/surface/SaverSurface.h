#pragma once
// The saver's surface: black over the whole area it covers (every screen, or a saver host's
// window), showing the one visible sprite picture at its place. Each display system has a back
// end of its own; the form hands it the pictures and hears from it the area's size and the
// input.

#include "ShiftState.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>

// A sprite picture as a surface reads it; the form's picture components are ones.
class SaverPicture {
public:
    virtual bool Visible() const = 0;
    // Its place and size in the area.
    virtual QRect Bounds() const = 0;
    // Its pixels at its own size.
    virtual QImage Pixels() const = 0;

protected:
    ~SaverPicture() = default;
};

// The sprite pictures, all at one place; at most one of them is visible.
using SaverPictures = std::span<const SaverPicture* const>;

// The visible one of `pictures` (the last, were there more); null when none is.
inline const SaverPicture* ShownPicture(SaverPictures pictures) {
    const SaverPicture* shown = nullptr;
    for (const SaverPicture* picture : pictures)
        if (picture->Visible())
            shown = picture;
    return shown;
}

// What a surface tells its form. Places are in the area's logical pixels.
class SaverSurfaceClient {
public:
    // The area's size and where in it each monitor lies (none: the whole area is seen): before
    // the surface is first shown, and whenever they change. Monitors of different sizes leave
    // parts of the area that no monitor shows.
    virtual void SurfaceAreaChanged(QSize size, std::span<const QRect> monitors) = 0;
    virtual void SurfaceKey(int key, TShiftState shift, bool plainTab) = 0;
    virtual void SurfacePress(TMouseButton button, TShiftState shift, QPoint at) = 0;
    virtual void SurfaceMove(TShiftState shift, QPoint at) = 0;
    // Nothing can show the surface any more: the host's window or the display has gone.
    virtual void SurfaceLost() = 0;
    // The desktop asks the surface's window to close, as it asks a window it closes.
    virtual void SurfaceCloseAsked() = 0;
    // The surface can no longer keep input from the windows under it: the next key would reach
    // one that no one sees.
    virtual void SurfaceInputLost() = 0;

protected:
    ~SaverSurfaceClient() = default;
};

class SaverSurface {
public:
    virtual ~SaverSurface() = default;

    // Covers the area and shows what the pictures show now.
    virtual void Show() = 0;
    // Takes the surface off the screen at once; it is not shown again.
    virtual void Hide() = 0;
    // A picture was shown, hidden, moved or resized. The surface presents once for all the
    // changes made until the event loop runs again.
    virtual void PicturesChanged() = 0;
    // True when the surface draws the pictures itself, so the form need not be a window.
    virtual bool DrawsPictures() const = 0;
};
