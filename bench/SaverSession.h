#pragma once
// A fresh program in the saver mode (see ProgramSession), shown full screen and ready for
// ticks: under Qt's offscreen platform, or on an X server through a connection of the saver's
// own, as the saver runs on X. One session at a time (the program's state is program-wide).

#include "DisplayBackEnd.h"
#include "ProgramSession.h"

#include <QString>

#include <memory>
#include <string>

class SaverSession {
public:
    // On `xDisplay` (":N") when given, else under the offscreen platform.
    explicit SaverSession(int speed, const std::string& xDisplay = {});

    // Empty when the window is shown and ready for ticks; otherwise what went wrong.
    const std::string& Error() const { return error_; }

    // One tick, the way the timer runs it.
    void Tick();
    // Lets Qt do what the last ticks asked for (moves, repaints, the X surface's drawing).
    static void ProcessEvents();
    // Runs Qt's event loop, its own timer firing, until `ticks` more ticks have run.
    void RunTicks(int ticks);
    // Waits until the X server has handled everything sent to it (X only).
    void SyncWithServer() const;

    // The first failure a handler reported, empty if none.
    QString FirstReport() const;

private:
    bool WaitUntilExposed();

    // The saver's own X connection, ended after the program has gone (declared before it).
    std::unique_ptr<DisplayBackEnd> display_;
    ProgramSession session_;
    std::string error_;
    int ticks_ = 0;
};
