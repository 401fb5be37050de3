#pragma once
// The few direct calls to the X server that Qt has no API for, shared by the saver's surface,
// its server-side pictures and the host-window support.

#include "X11Reply.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

struct xcb_connection_t;

// Qt's connection, when Qt runs on its X platform; null otherwise.
xcb_connection_t* QtX11Connection();
// Whether `c` has broken (a lost server, a failed request stream); false for null.
bool X11ConnectionBroke(xcb_connection_t* c);

class X11EventPump;

// A connection of the program's own, for a saver that draws on X while Qt runs without a
// window system. Ended with the object, once nothing on it is left to free.
class X11OwnConnection {
public:
    // To `display`; an open connection to it, when given, is taken over instead. Check
    // Connected().
    X11OwnConnection(const std::string& display, xcb_connection_t* open = nullptr);
    X11OwnConnection(const X11OwnConnection&) = delete;
    X11OwnConnection& operator=(const X11OwnConnection&) = delete;
    ~X11OwnConnection();

    // False when the server did not answer.
    bool Connected() const { return c_ != nullptr; }
    xcb_connection_t* Connection() const { return c_; }
    // Once Qt's event loop can run: hands its events to Qt's native event filters from then on.
    // `broken` hears the error when the connection breaks.
    void PumpEvents(std::function<void(int error)> broken);
    // Before Qt's event loop goes.
    void StopEvents();

private:
    xcb_connection_t* c_ = nullptr;
    std::unique_ptr<X11EventPump> events_;
};

// Before Qt starts: the screen's density as Qt's X platform would take it from the desktop's
// resources on `c`, handed to Qt as the font resolution it reads on any platform (QT_FONT_DPI),
// so that Qt's minimal platform scales as its X platform does (Qt applies its own rounding
// policy, scale factors and switches to it). One the user set stands. Either is kept within
// what a screen can be, so that neither platform takes an absurd density.
void HandScreenDensityToQt(xcb_connection_t* c);

// Device pixels per logical pixel on the X server's screen, as Qt reckons them, within what a
// screen can be.
qreal X11DevicePixelRatio();
