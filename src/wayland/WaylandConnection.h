#pragma once
// Our own connection to the Wayland compositor, read on Qt's event loop (no thread of its own):
// events are read when the socket has some and dispatched, requests are sent before the loop
// sleeps, and a compositor that goes away (or a protocol error) is reported once.

#include "BeforeWaitHook.h"
#include "ReadableCall.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

struct wl_display;

class WaylandConnection : public QObject {
public:
    // Takes `display` over and disconnects it when destroyed.
    explicit WaylandConnection(wl_display* display);
    ~WaylandConnection() override;

    wl_display* Display() const { return display_; }
    // Runs `lost` once, from the event loop, when the connection breaks.
    void OnLost(std::function<void()> lost) { lost_ = std::move(lost); }
    // Waits until the compositor has handled every request sent so far, dispatching the
    // events that come meanwhile; for setting up, before the event loop serves the connection.
    bool Roundtrip();
    // Sends the requests made so far, now or as soon as the socket takes them.
    void Flush();
    // Starts serving the connection from the event loop.
    void Serve();

private:
    static void Readable(void* connection);
    void ReadAndDispatch();
    void WaitToWrite(bool wait);
    void Lose();

    wl_display* display_;
    // Events read while sending (a round trip) wait in the queue: they are handled, and
    // whatever the handlers asked for is sent, before the loop sleeps.
    static void BeforeWait(void* connection);

    std::unique_ptr<BeforeWaitHook> beforeWait_;
    std::unique_ptr<ReadableCall> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    bool waitingToWrite_ = false; // writable_ is on: the socket was full
    std::function<void()> lost_;
    bool broken_ = false;
};
