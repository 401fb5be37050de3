#pragma once
// What the program's start hands over to its part on Qt, which it loads once it has what it
// needs from the screen: Qt's libraries take longer to load than all the rest of a saver's
// start, and a black screen should not wait for them.

#include "DisplaySession.h"
#include "QtProgramEntry.h"
#include "Settings.h"
#include "WaylandClient.h"
#include "X11Curtain.h"

#include <functional>
#include <memory>

struct QtProgramStart {
    int argc = 0;
    char** argv = nullptr;
    // Whether the saver's creation handler gets through to the full-screen presentation.
    bool fullScreenSaver = false;
    // The settings file as the start read it: the creation handler reads it no more.
    settings::StoredSettings settings;
    // The display system chosen, with the connections that found it.
    DisplaySession session;
    // The program's client of the Wayland compositor, on the session's connection, for a saver
    // that will draw there itself (its curtain down over every output where the compositor has
    // the layer shell); null otherwise. After `session`: it goes before the connection.
    std::unique_ptr<WaylandClient> wayland;
    // Black over the X screen, put up on the session's X connection for a saver that will draw
    // there itself; null otherwise. The saver's window goes on as this window.
    std::unique_ptr<X11Curtain> xCurtain;
    // Called once the window has gone: a new start may come while the end cue plays out.
    std::function<void()> windowGone;
};
