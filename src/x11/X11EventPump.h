#pragma once
// Reads an X connection of the program's own on Qt's event loop and hands every event to the
// native event filters, the way Qt's X platform hands on the events of its own connection.

#include "BeforeWaitHook.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>

struct xcb_connection_t;

class X11EventPump : public QObject {
public:
    // `broken` hears the error once the connection has broken: nothing can be shown any more.
    X11EventPump(xcb_connection_t* c, std::function<void(int error)> broken);

private:
    // Hands on the events waiting; `read` reads the socket for more first.
    void HandOn(bool read);
    // A reply read in between can bring events along that the socket no longer shows.
    static void BeforeWait(void* pump);

    xcb_connection_t* c_;
    std::function<void(int error)> broken_;
    QSocketNotifier notifier_;
    BeforeWaitHook beforeWait_{&X11EventPump::BeforeWait, this};
};
