#pragma once
// One saver per X server, held by the server itself: the running saver owns a selection of the
// server's through a window of a connection of its own, and the server lets it go the moment
// that connection closes, however the process ends. Only a client the server lets in can own
// it, and such a client can do anything to the display anyway; which network namespace a start
// runs in does not matter, nor which name of the display (":0", "unix:0.1", a forwarded one) it
// was given. No Qt: the start takes it before Qt is loaded.

#include <string>

struct xcb_connection_t;

class X11DisplayLock {
public:
    enum class Outcome {
        Taken,         // this process holds it
        HeldElsewhere, // another process owns the selection: a saver already runs there
        NoAnswer,      // the server could not be reached: nothing held
    };

    // Takes the lock of X display `display` (empty: DISPLAY), looking and taking inside one
    // server grab, so that of starts at the same instant exactly one finds it free.
    explicit X11DisplayLock(const std::string& display);
    ~X11DisplayLock();
    X11DisplayLock(const X11DisplayLock&) = delete;
    X11DisplayLock& operator=(const X11DisplayLock&) = delete;

    // What the start found.
    Outcome Result() const { return outcome_; }
    // True while this process holds the lock.
    bool Held() const { return c_ != nullptr; }
    // Gives the lock up now: its connection closes.
    void Release();

private:
    xcb_connection_t* c_ = nullptr;
    Outcome outcome_ = Outcome::NoAnswer;
};

// The name of the selection: the same on every server, one owner per server.
extern const char kX11LockSelection[];
