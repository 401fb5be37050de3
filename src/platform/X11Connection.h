#pragma once
// The few direct calls to the X server that Qt has no API for, shared by the saver's surface,
// its server-side pictures and the host-window support.

#include <QtGlobal>

#include <cstdlib>
#include <memory>
#include <string>

struct xcb_connection_t;

// A reply (or an event) xcb hands over, freed with the holder.
template <class Reply> using X11Reply = std::unique_ptr<Reply, decltype(&free)>;

// The application's X connection: Qt's, or the program's own where it has one; null when it
// does not run on an X server.
xcb_connection_t* X11Connection();

// Opens a connection of the program's own to `display`, for a saver that draws on X while Qt
// runs without a window system; its events go to Qt's native event filters once Qt's event
// loop runs. An open connection to that display, when given, is taken over instead. False when
// the server does not answer.
bool OpenOwnX11Connection(const std::string& display, xcb_connection_t* open = nullptr);
// True while the program's own connection is the application's.
bool HasOwnX11Connection();
// Ends it, once nothing on it is left to free.
void CloseOwnX11Connection();

// Before Qt starts: the screen's density as Qt's X platform would take it from the desktop's
// resources on `c`, handed to Qt as the font resolution it reads on any platform (QT_FONT_DPI),
// so that Qt's minimal platform scales as its X platform does (Qt applies its own rounding
// policy, scale factors and switches to it). One the user set stands. Either is kept within
// what a screen can be, so that neither platform takes an absurd density.
void HandScreenDensityToQt(xcb_connection_t* c);

// Device pixels per logical pixel on the X server's screen, as Qt reckons them, within what a
// screen can be.
qreal X11DevicePixelRatio();
