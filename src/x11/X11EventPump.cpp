#include "X11EventPump.h"

#include "X11Reply.h"

#include <QAbstractEventDispatcher>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr char kEventType[] = "xcb_generic_event_t";

} // namespace

X11EventPump::X11EventPump(xcb_connection_t* c, std::function<void(int error)> broken)
    : c_(c), broken_(std::move(broken)),
      notifier_(xcb_get_file_descriptor(c), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { HandOn(true); });
}

void X11EventPump::BeforeWait(void* pump) {
    static_cast<X11EventPump*>(pump)->HandOn(false);
}

void X11EventPump::HandOn(bool read) {
    for (;;) {
        X11Reply<xcb_generic_event_t> event(
            read ? xcb_poll_for_event(c_) : xcb_poll_for_queued_event(c_), &free);
        if (!event)
            break;
        // Looked up only for an event: at a tick, before the wait, there is none.
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(kEventType, event.get(), &result);
    }
    if (const int error = xcb_connection_has_error(c_)) {
        // Heard once: the socket stays readable on a broken connection.
        notifier_.setEnabled(false);
        beforeWait_.Stop();
        if (broken_)
            std::exchange(broken_, nullptr)(error);
    }
}
