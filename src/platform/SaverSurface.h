#pragma once
// The saver's surface: black over the whole area it covers (every screen, or a saver host's
// window), showing the one visible sprite picture at its place. Each display system has a back
// end of its own; the form hands it the pictures and hears from it the area's size and the
// input.

#include "ShiftState.h"

#include <QPoint>
#include <QSize>

#include <span>

class TImage;

// The sprite pictures, all at one place; at most one of them is visible.
using SaverPictures = std::span<TImage* const>;

// The visible one of `pictures` (the last, were there more); null when none is.
TImage* ShownPicture(SaverPictures pictures);

// What a surface tells its form. Places are in the area's logical pixels.
class SaverSurfaceClient {
public:
    // The area's size: before the surface is first shown, and whenever it changes.
    virtual void SurfaceAreaChanged(QSize size) = 0;
    virtual void SurfaceKey(int key, TShiftState shift, bool plainTab) = 0;
    virtual void SurfacePress(TMouseButton button, TShiftState shift, QPoint at) = 0;
    virtual void SurfaceMove(TShiftState shift, QPoint at) = 0;
    // Nothing can show the surface any more (the host's window or the display has gone), or it
    // can no longer keep input from the windows under it.
    virtual void SurfaceGone() = 0;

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
