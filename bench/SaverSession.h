#pragma once
// A fresh program in the saver mode (see ProgramSession), shown full screen under the offscreen
// platform and ready for ticks. One session at a time (the program's state is program-wide).

#include "ProgramSession.h"

#include <QString>

#include <string>

class SaverSession {
public:
    explicit SaverSession(int speed);

    // Empty when the window is shown and ready for ticks; otherwise what went wrong.
    const std::string& Error() const { return error_; }

    // One tick, the way the timer runs it.
    void Tick();
    // Lets Qt do what the last ticks asked for (moves, repaints).
    static void ProcessEvents();

    // The first failure a handler reported, empty if none.
    QString FirstReport() const;

private:
    bool WaitUntilExposed();

    ProgramSession session_;
    std::string error_;
};
