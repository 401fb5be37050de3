#include "WaylandConnection.h"

#include <QTimer>

#include <wayland-client-core.h>

#include <cerrno>

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {}

WaylandConnection::~WaylandConnection() {
    beforeWait_.reset();
    readable_.reset();
    writable_.reset();
    wl_display_disconnect(display_);
}

bool WaylandConnection::Roundtrip() {
    if (broken_ || wl_display_roundtrip(display_) < 0) {
        Lose();
        return false;
    }
    return true;
}

void WaylandConnection::Serve() {
    const int fd = wl_display_get_fd(display_);
    readable_ = std::make_unique<ReadableCall>(fd, &WaylandConnection::Readable, this);
    writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this, [this] { Flush(); });
    beforeWait_ = std::make_unique<BeforeWaitHook>(&WaylandConnection::BeforeWait, this);
    Flush();
}

void WaylandConnection::BeforeWait(void* connection) {
    auto* self = static_cast<WaylandConnection*>(connection);
    if (self->broken_)
        return;
    if (wl_display_dispatch_pending(self->display_) < 0)
        self->Lose();
    else
        self->Flush();
}

void WaylandConnection::Readable(void* connection) {
    static_cast<WaylandConnection*>(connection)->ReadAndDispatch();
}

void WaylandConnection::ReadAndDispatch() {
    if (broken_)
        return;
    // With events already queued there is nothing to read first: they are dispatched, and the
    // socket, still readable, brings us back.
    if (wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0) {
        Lose();
        return;
    }
    if (wl_display_dispatch_pending(display_) < 0) {
        Lose();
        return;
    }
    Flush();
}

void WaylandConnection::Flush() {
    if (broken_)
        return;
    if (wl_display_flush(display_) >= 0) {
        WaitToWrite(false);
        return;
    }
    if (errno == EAGAIN) {
        WaitToWrite(true); // the socket is full: the rest when it takes more
        return;
    }
    Lose();
}

// Flushed at every tick and before every sleep: the notifier is touched only when that changes.
void WaylandConnection::WaitToWrite(bool wait) {
    if (!writable_ || wait == waitingToWrite_)
        return;
    waitingToWrite_ = wait;
    writable_->setEnabled(wait);
}

void WaylandConnection::Lose() {
    if (broken_)
        return;
    broken_ = true;
    if (readable_)
        readable_->SetEnabled(false);
    if (writable_)
        writable_->setEnabled(false);
    if (lost_)
        QTimer::singleShot(0, this, [this] { lost_(); });
}
