/*
 * Measures idleness by asking the X server at chosen times instead of waiting for events. DueInMs
 * tells the loop when due_ comes, Dispatch then calls Look, and NextXIdleLook decides from the
 * answer and the previous look whether a period has begun and when due_ is next.
 */
#include "XIdleWatch.h"

#include "XIdleRule.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

std::unique_ptr<XIdleWatch> XIdleWatch::Open(uint32_t idleMs, std::string& failure) {
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    // xcb_connect does not return null: a failed connection is an object in error, which still has
    // to be disconnected.
    if (xcb_connection_has_error(x) != 0) {
        xcb_disconnect(x);
        failure = "the X server does not answer";
        return nullptr;
    }
    // The reply is cached by the connection and must not be freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x, &xcb_screensaver_id);
    if (extension == nullptr || !extension->present) {
        xcb_disconnect(x);
        failure = "the X server has no MIT-SCREEN-SAVER extension";
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    // Steps to the screen the display name chose; rem counts those left, so 0 means it ran past
    // the last.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(x);
        failure = "the X server has no such screen";
        return nullptr;
    }
    return std::unique_ptr<XIdleWatch>(new XIdleWatch(x, screens.data->root, idleMs));
}

XIdleWatch::~XIdleWatch() {
    xcb_disconnect(x_);
}

int XIdleWatch::Descriptor() const {
    return xcb_get_file_descriptor(x_);
}

int XIdleWatch::DueInMs() const {
    // Rounded up: 0.4 ms left gives 1, where 0 would make the loop spin until due_. A time already
    // past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

bool XIdleWatch::Dispatch(bool readable) {
    // Nothing is asked to come; what does (errors of ours, none expected) is let go.
    if (readable)
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_))
            std::free(event);
    // A wake-up before due_ does not query the server.
    const bool begun = Clock::now() >= due_ && Look();
    if (xcb_connection_has_error(x_) != 0 && broken_.empty())
        broken_ = "the X server broke the connection";
    return begun;
}

bool XIdleWatch::Look() {
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(x_, xcb_screensaver_query_info(x_, root_), nullptr);
    if (info == nullptr)
        return false; // a broken connection, reported by Dispatch
    const Clock::time_point now = Clock::now();
    XIdleLook look;
    look.idleMs = info->ms_since_user_input;
    std::free(info);
    // At the first look lastLook_ is the clock's epoch, so the difference can exceed 32 bits; it
    // is capped there instead of wrapping.
    look.sinceLastMs = static_cast<uint32_t>(std::min<int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - lastLook_).count(),
        UINT32_MAX));
    look.lastIdleMs = lastIdleMs_;
    look.told = told_;
    const XIdleNext next = NextXIdleLook(look, idleMs_);
    told_ = next.told;
    lastLook_ = now;
    lastIdleMs_ = look.idleMs;
    // With 300000 ms wanted and 120000 found, the next look is 180000 ms from now.
    due_ = now + std::chrono::milliseconds(next.inMs);
    return next.begun;
}
