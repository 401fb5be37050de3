#pragma once
// Black over the whole X screen (every monitor) in the first milliseconds of a saver's start,
// before the program has loaded its toolkit (which takes longer than all the rest of its
// start): a window of the root's size that bypasses the window manager, without a pointer,
// holding keyboard and pointer, so that no key or click reaches a window under it. The saver's
// window takes it over and goes on as that same window, so that nothing shows in between; until
// then the start asks it whether the input that ends the saver came. Nothing of Qt.

#include "X11Keyboard.h"
#include "X11Screen.h"

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

// A mouse movement the curtain heard, in the window's device pixels, with the event's state.
struct X11Motion {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t state = 0;
};

// What the saver's window takes over: the window, its cursor (both its own from then on), and the
// last movement reported while only the curtain showed, which counts as the first report.
struct X11CurtainWindow {
    uint32_t window = 0;
    uint32_t cursor = 0;
    std::optional<X11Motion> lastMotion;
};

class X11Curtain {
public:
    // On `c`, which must outlive it. Null when the screen's pixels are not ones the saver's
    // pictures can be drawn in (nothing is then shown).
    static std::unique_ptr<X11Curtain> Lower(xcb_connection_t* c);
    X11Curtain(const X11Curtain&) = delete;
    X11Curtain& operator=(const X11Curtain&) = delete;
    // Takes the window away, unless the saver's window took it over.
    ~X11Curtain();

    // Reads what the server sent so far. True once input came that ends the saver: a key press
    // other than a plain Tab, a click, or a movement reported after the first one. Takes the top
    // back from a window that came over it.
    bool InputEnds();
    // Hands the window over; the curtain is nothing after that.
    X11CurtainWindow TakeOver();

private:
    explicit X11Curtain(xcb_connection_t* c);
    void Show(const xcb_screen_t& screen);
    bool Ends(uint8_t type, const void* event);
    bool Covered(uint8_t type, const void* event) const;

    xcb_connection_t* c_;
    uint32_t window_ = 0;
    uint32_t cursor_ = 0;
    std::optional<X11GrabRequest> grabs_; // answers not read yet
    bool keyboardLoaded_ = false;
    X11Keyboard keyboard_;
    std::optional<X11Motion> lastMotion_;
};
