// The least work a saver like ours can do on X, to measure ours against: a black
// override-redirect window over the root window, the box's eleven pictures of the sprite's size
// held by the server, and every 200 ms one fill (the old place) and one copy of the turn's next
// picture (the new place). It drifts with the velocities of the fastest setting and bounces the
// same way. No toolkit, no input grab, no sound; a key press, a click or SIGTERM ends it.
//
// Usage: reference_saver [anything]  (the argument is ignored, so that it starts like the saver)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ReferenceMotion.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using namespace reference;

Cursor BlankCursor(Display* d, Window w) {
    const char none[1] = {0};
    const Pixmap bitmap = XCreateBitmapFromData(d, w, none, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(d, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(d, bitmap);
    return cursor;
}

// Picture `i` of the box's turn, held by the server.
Pixmap MakePicture(Display* d, Window w, GC gc, int depth, int i) {
    const Pixmap picture = XCreatePixmap(d, w, kPictureWidth, kPictureHeight, depth);
    XSetForeground(d, gc, kTrimColour);
    XFillRectangle(d, picture, gc, 0, 0, kPictureWidth, kPictureHeight);
    XSetForeground(d, gc, kPictureColour);
    XFillRectangle(d, picture, gc, kTrimWidth, kTrimWidth, kPictureWidth - 2 * kTrimWidth,
                   kPictureHeight - 2 * kTrimWidth);
    XSetForeground(d, gc, kTrimColour);
    XFillRectangle(d, picture, gc, kTrimWidth + i * kBandStep, kTrimWidth, kBandStep,
                   kPictureHeight - 2 * kTrimWidth);
    XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
    return picture;
}

} // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "reference_saver: cannot open the display\n");
        return 1;
    }
    std::srand(static_cast<unsigned>(time(nullptr)));
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const int width = DisplayWidth(d, screen);
    const int height = DisplayHeight(d, screen);

    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(d, screen);
    a.override_redirect = True;
    a.event_mask = ExposureMask | KeyPressMask | ButtonPressMask;
    const Window w =
        XCreateWindow(d, root, 0, 0, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
    XDefineCursor(d, w, BlankCursor(d, w));
    // What the benchmark finds the window by.
    const long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapRaised(d, w);

    // No GraphicsExpose or NoExpose event after every copy.
    XGCValues values{};
    values.graphics_exposures = False;
    GC gc = XCreateGC(d, w, GCGraphicsExposures, &values);
    Pixmap pictures[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i)
        pictures[i] = MakePicture(d, w, gc, DefaultDepth(d, screen), i);
    unsigned step = 0;
    XFlush(d);

    int x = std::rand() % (width > kPictureWidth ? width - kPictureWidth : 1);
    int y = std::rand() % (height > kPictureHeight ? height - kPictureHeight : 1);
    int vx = Velocity();
    int vy = Velocity();
    bool drawn = false;
    long next = NowMs() + kTickMs;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    // The connection is read only when the server has sent something: nothing, tick by tick.
    auto handleEvents = [&] {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == KeyPress || e.type == ButtonPress)
                return false;
            if (e.type == Expose && e.xexpose.count == 0 && drawn)
                XCopyArea(d, pictures[PictureAt(step - 1)], w, gc, 0, 0, kPictureWidth,
                          kPictureHeight, x, y);
        }
        XFlush(d);
        return true;
    };
    if (!handleEvents())
        return 0;
    for (;;) {
        const long wait = next - NowMs();
        if (wait > 0) {
            if (poll(&fd, 1, static_cast<int>(wait)) > 0 && !handleEvents())
                return 0;
            continue;
        }
        if (drawn)
            XFillRectangle(d, w, gc, x, y, kPictureWidth, kPictureHeight);
        Bounce(x, vx, width - kPictureWidth);
        Bounce(y, vy, height - kPictureHeight);
        x += vx;
        y += vy;
        XCopyArea(d, pictures[PictureAt(step++)], w, gc, 0, 0, kPictureWidth, kPictureHeight, x, y);
        XFlush(d);
        drawn = true;
        next = NowMs() + kTickMs; // one full period after the tick, as the saver's timer
    }
}
