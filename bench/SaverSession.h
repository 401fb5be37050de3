#pragma once
// A fresh program in the saver mode, shown full screen under the offscreen platform: its own
// settings directory, a fixed random seed, a recording sound output and a recording error
// reporter. One session at a time (the program's state is program-wide).

#include "Application.h"
#include "RecordingSound.h"

#include <QString>

#include <string>

class SaverSession {
public:
    explicit SaverSession(int speed);
    ~SaverSession();
    SaverSession(const SaverSession&) = delete;
    SaverSession& operator=(const SaverSession&) = delete;

    // Empty when the window is shown and ready for ticks; otherwise what went wrong.
    const std::string& Error() const { return error_; }

    // One tick, the way the timer runs it.
    void Tick();
    // Lets Qt do what the last ticks asked for (moves, repaints).
    static void ProcessEvents();

    // The first failure a handler reported, empty if none.
    const QString& FirstReport() const { return firstReport_; }

private:
    bool WriteSettings(int speed);
    bool WaitUntilExposed();

    std::string configDir_;
    std::string error_;
    TApplication application_;
    RecordingSoundOutput sound_;
    QString firstReport_;
};
