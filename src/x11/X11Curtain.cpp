#include "X11Curtain.h"

#include "ProgramInfo.h"
#include "SaverKeys.h"
#include "X11Atom.h"
#include "X11Reply.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr uint8_t kPropertyBits = 8;
constexpr uint8_t kCardinalBits = 32;
constexpr char kPidAtom[] = "_NET_WM_PID";

} // namespace

std::unique_ptr<X11Curtain> X11Curtain::Lower(xcb_connection_t* c) {
    if (!c)
        return nullptr;
    const xcb_screen_t* screen = FirstScreen(c);
    if (!screen || !DrawablePixelFormat(c, screen->root_visual, screen->root_depth))
        return nullptr;
    std::unique_ptr<X11Curtain> curtain(new X11Curtain(c));
    curtain->Show(*screen);
    return curtain;
}

X11Curtain::X11Curtain(xcb_connection_t* c) : c_(c) {}

X11Curtain::~X11Curtain() {
    if (grabs_)
        ReadGrabs(c_, *grabs_);
    if (window_)
        xcb_destroy_window(c_, window_);
    if (cursor_)
        xcb_free_cursor(c_, cursor_);
    xcb_flush(c_);
}

void X11Curtain::Show(const xcb_screen_t& screen) {
    const auto pidCookie = AskAtom(c_, kPidAtom);
    cursor_ = InvisibleCursor(c_, screen.root);
    window_ = xcb_generate_id(c_);
    // In the order of their bits in the mask. The screen's own black: whatever the visual.
    const uint32_t values[] = {screen.black_pixel, 1, kOverScreenEvents, cursor_};
    // The root's size as the connection found it: it spans every monitor.
    xcb_create_window(
        c_, screen.root_depth, window_, screen.root, 0, 0, screen.width_in_pixels,
        screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
    const uint32_t rootEvents = kRootEvents;
    xcb_change_window_attributes(c_, screen.root, XCB_CW_EVENT_MASK, &rootEvents);
    // Bypassing the window manager, it is mapped on top of every window there is.
    xcb_map_window(c_, window_);
    grabs_ = RequestGrabs(c_, window_, cursor_);
    xcb_flush(c_);
    // Whose window it is, for the tools that ask: after the black, which must not wait.
    const std::string name = kProgramName;
    const std::string wmClass = name + '\0' + name + '\0';
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        kPropertyBits, static_cast<uint32_t>(wmClass.size()), wmClass.data());
    if (const xcb_atom_t pid = AtomOf(c_, pidCookie); pid != XCB_ATOM_NONE) {
        const uint32_t self = static_cast<uint32_t>(getpid());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, pid, XCB_ATOM_CARDINAL,
                            kCardinalBits, 1, &self);
    }
    xcb_flush(c_);
}

bool X11Curtain::InputEnds() {
    if (grabs_) {
        const X11Grabs held = ReadGrabs(c_, *grabs_);
        grabs_.reset();
        // Another client held one of them: asked once more (the saver's window goes on asking).
        if (!held.keyboard || !held.pointer)
            grabs_ = RequestGrabs(c_, window_, cursor_);
    }
    bool covered = false;
    bool ends = false;
    while (!ends) {
        const X11Reply<xcb_generic_event_t> event(xcb_poll_for_event(c_), &free);
        if (!event)
            break;
        const uint8_t type = event->response_type & ~0x80;
        ends = Ends(type, event.get());
        covered = covered || Covered(type, event.get());
    }
    if (covered && !ends) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    xcb_flush(c_);
    return ends;
}

// The same decisions the saver's window and its form take, on the curtain's own events.
bool X11Curtain::Ends(uint8_t type, const void* event) {
    switch (type) {
    case XCB_KEY_PRESS: {
        const auto* e = static_cast<const xcb_key_press_event_t*>(event);
        if (e->event != window_)
            return false;
        if (!keyboardLoaded_) {
            keyboard_.Load(c_);
            keyboardLoaded_ = true;
        }
        return !IsPlainTab(keyboard_.Keysym(e->detail), keyboard_.Held(e->state));
    }
    case XCB_BUTTON_PRESS:
        return static_cast<const xcb_button_press_event_t*>(event)->event == window_;
    case XCB_MOTION_NOTIFY: {
        const auto* e = static_cast<const xcb_motion_notify_event_t*>(event);
        if (e->event != window_)
            return false;
        // The first report only tells where the pointer is; any other place after it ends.
        const bool moved =
            lastMotion_ && (e->event_x != lastMotion_->x || e->event_y != lastMotion_->y);
        lastMotion_ = X11Motion{e->event_x, e->event_y, e->state};
        return moved;
    }
    case XCB_MAPPING_NOTIFY:
        keyboardLoaded_ = false;
        return false;
    default:
        return false;
    }
}

// Whether the event tells of a window that came over the curtain.
bool X11Curtain::Covered(uint8_t type, const void* event) const {
    switch (type) {
    case XCB_VISIBILITY_NOTIFY: {
        const auto* e = static_cast<const xcb_visibility_notify_event_t*>(event);
        return e->window == window_ && e->state != XCB_VISIBILITY_UNOBSCURED;
    }
    case XCB_MAP_NOTIFY:
        return static_cast<const xcb_map_notify_event_t*>(event)->window != window_;
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = static_cast<const xcb_configure_notify_event_t*>(event);
        return e->window != window_ && e->above_sibling == window_;
    }
    default:
        return false;
    }
}

X11CurtainWindow X11Curtain::TakeOver() {
    if (grabs_)
        ReadGrabs(c_, *grabs_);
    grabs_.reset();
    X11CurtainWindow taken{window_, cursor_, lastMotion_};
    window_ = 0;
    cursor_ = 0;
    return taken;
}
