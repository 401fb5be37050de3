#pragma once
// The display system the saver draws on, decided once, before Qt starts: a connection of the
// program's own to an X server or a Wayland compositor, or Qt's windows. It holds what it
// draws with and makes the saver's surfaces there.
//
// Drawing by itself needs nothing of Qt's platform, whose start (a connection and its
// extensions, fonts, input methods, accessibility over the session bus) takes longer than all
// the rest of the saver's: such a saver runs Qt on its minimal platform, which shows no
// windows. The dialog, and a saver that needs a Qt window, keep Qt's own platform.

#include "DisplaySession.h"
#include "Hook.h"
#include "SaverSurface.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;
class WaylandClient;
class X11Curtain;
class X11OwnConnection;
struct xcb_connection_t;

using ScreenSurfaceFactory =
    std::function<std::unique_ptr<SaverSurface>(SaverPictures pictures, SaverSurfaceClient&)>;
// Tests put a surface of their own in place of the display system's.
extern THook<ScreenSurfaceFactory> ScreenSurfaceHook;

class DisplayBackEnd {
public:
    enum class Kind { QtWindows, OwnX11, OwnWayland };

    // Qt's windows, on whatever platform Qt runs.
    DisplayBackEnd();
    // Before Qt starts, in the session chosen. A saver presented full screen draws on a
    // connection of its own where the program chose Qt's platform itself and the display
    // system offers what the saver's surface needs; Qt's minimal platform is set then.
    // Connections of the session not needed are closed. `wayland`, the start's client on the
    // session's Wayland connection (null: one is made here if needed), goes to the saver's
    // surface; its curtain stays until that surface is up, or until the main window has been
    // shown. `xCurtain`, black put up on the session's X connection, becomes the saver's window
    // there.
    DisplayBackEnd(DisplaySession session, bool fullScreenSaver,
                   std::unique_ptr<WaylandClient> wayland,
                   std::unique_ptr<X11Curtain> xCurtain = {});
    // On a connection of the program's own to an X server, whatever Qt runs on.
    explicit DisplayBackEnd(std::unique_ptr<X11OwnConnection> own);
    DisplayBackEnd(const DisplayBackEnd&) = delete;
    DisplayBackEnd& operator=(const DisplayBackEnd&) = delete;
    ~DisplayBackEnd();

    // True when Qt runs without a window system, so that no Qt window would be seen.
    bool QtShowsNoWindows() const { return kind_ != Kind::QtWindows; }

    // Once Qt's event loop can run: the events of a connection of the program's own go to Qt's
    // native event filters from then on. `broken` hears the error when that connection breaks.
    void PumpEvents(std::function<void(int error)> broken);
    // Before Qt's event loop goes.
    void StopEvents();

    // The saver's surface over every screen. `form` is what Qt shows where no display system of
    // ours serves. Null when the display system refused it where no Qt window would be seen,
    // with why in `refusal` (each display system tried, in the order tried).
    std::unique_ptr<SaverSurface> MakeScreenSurface(QWidget* form, bool stayOnTop,
                                                    SaverPictures pictures,
                                                    SaverSurfaceClient& client,
                                                    std::string& refusal);
    // Inside a saver host's window (an X window); null when it has gone. The client hears the
    // window's size at once.
    std::unique_ptr<SaverSurface> MakeHostSurface(quintptr host, const QString& title,
                                                  SaverPictures pictures,
                                                  SaverSurfaceClient& client);
    // Once the main window has been shown: the curtain goes if nothing took it over.
    void MainWindowShown();

    // The host's window, when one is named and this program talks to an X server.
    std::optional<quintptr> HostWindow() const;

    // The program's own X connection, or Qt's; null when it does not run on an X server.
    xcb_connection_t* X11() const;

private:
    Kind kind_ = Kind::QtWindows;
    DisplaySession session_;
    std::unique_ptr<WaylandClient> wayland_; // on session_'s connection: goes before it
    std::unique_ptr<X11OwnConnection> x11_;
    std::unique_ptr<X11Curtain> xCurtain_; // on x11_'s connection: goes before it
};
