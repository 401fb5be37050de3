#pragma once
// The display system, chosen once before Qt starts (the rule is in SessionChoice.h).

#include <optional>
#include <string>

struct wl_display;
struct xcb_connection_t;

// What was chosen, with the connections that found the display system, held until handed over
// and closed with the session when not.
class DisplaySession {
public:
    DisplaySession() = default;
    DisplaySession(DisplaySession&& other) noexcept;
    DisplaySession& operator=(DisplaySession&& other) noexcept;
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;
    ~DisplaySession();

    // True when the saver presents as a Wayland client.
    bool wayland = false;
    // True when the program chose Qt's platform itself (the user named none).
    bool programChoseQtPlatform = false;
    // The X display named (-display, else DISPLAY); empty when none is.
    std::string xDisplay;
    // The X display chosen for Qt's X platform, when the program chose that platform itself;
    // empty otherwise.
    std::string xDisplayForQt;

    // The connection that found the compositor, handed over once (null after that, or without
    // one).
    wl_display* TakeWaylandConnection();
    // The Wayland connection, still held; null once handed over, or without one.
    wl_display* HeldWaylandConnection() const { return waylandConnection_; }
    // The connection that found the X server the program chose Qt's X platform for, handed over
    // once (null after that, or without one).
    xcb_connection_t* TakeXConnection();
    // That X connection, still held; null once handed over, or without one.
    xcb_connection_t* HeldXConnection() const { return xConnection_; }
    // Closes those connections not handed over: once it is known that no saver of ours draws on
    // them, so that none stays open unused.
    void CloseProbes();

private:
    friend std::optional<DisplaySession> ChooseDisplaySession(int argc, char** argv,
                                                              bool coversScreen);

    wl_display* waylandConnection_ = nullptr;
    xcb_connection_t* xConnection_ = nullptr;
};

// The X display the command line names (Qt's option -display), else DISPLAY; empty when neither
// does. Qt's X platform takes the same.
std::string NamedXDisplay(int argc, char** argv);

// Sets up Qt's platform for the session; `coversScreen` when the saver is to cover the screen
// itself. Empty when there is no display to connect to, or none the saver may cover; the reason
// has then been printed as one line.
std::optional<DisplaySession> ChooseDisplaySession(int argc, char** argv, bool coversScreen);
