// The program's part on Qt, loaded by its start (main.cpp) once that has what it needs from the
// screen: the application title, the main window, the message loop, the end cue and the exit
// code.

#include "Application.h"
#include "DisplayBackEnd.h"
#include "PollEventDispatcher.h"
#include "ProgramInfo.h"
#include "QtProgramStart.h"
#include "Signals.h"
#include "SoundFunction.h"
#include "StoredSpeed.h"
#include "Unit1.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// How long the end cue may play on after the window has gone.
constexpr std::chrono::seconds kEndCueLimit{10};
// The exit code once the connection to the X server has broken, as Qt's X platform ends then.
constexpr int kConnectionBroke = 1;

// The program's exit code; `inHostWindow` tells whether the window was a saver host's.
int RunApplication(int argc, char** argv, DisplayBackEnd& display, bool& inHostWindow) {
    // Qt's own event loop wakes less often than the GLib one: the saver runs for hours.
    qputenv("QT_NO_GLIB", "1");
    // Without a window of Qt's, Qt's platform has no events of its own to deliver, and the
    // saver's loop of its own does the least a tick needs.
    if (display.QtShowsNoWindows()) {
        auto dispatcher = std::make_unique<PollEventDispatcher>();
        if (dispatcher->Usable())
            QCoreApplication::setEventDispatcher(dispatcher.release()); // Qt's from here
    }
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantusav"));
    // The program ends when its main window closes, not when some last window does.
    QApplication::setQuitOnLastWindowClosed(false);

    TApplication application;
    Application = &application;
    application.Title = QString::fromLatin1(kProgramTitle);
    application.Display = &display;
    // Nothing can be shown any more: the window closes, with its end cue.
    display.PumpEvents([&application](int error) {
        std::fprintf(stderr, "%s: the connection to the X server broke (error %d)\n", kProgramName,
                     error);
        application.Fail(kConnectionBroke);
        if (FormMain)
            FormMain->Close();
    });
    // A signal closes the window the way a close request does, with its end cue.
    CloseOnTerminationSignals([] {
        if (FormMain)
            FormMain->Close();
    });
    // A start cue holds the program before its loop runs; a signal cuts it short.
    SetSyncInterruption(TerminationSignalled);
    application.CreateForm(FormMain);
    ClosePendingTermination();
    const int code = application.Run();
    ExitOnTerminationSignals();
    inHostWindow = FormMain && FormMain->InHostWindow();

    delete FormMain;
    FormMain = nullptr;
    Application = nullptr;
    display.StopEvents(); // before Qt's event loop goes
    return code;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int VantusavRunOnQt(QtProgramStart& start) {
    // The command line the start kept is this part's too: the core holds it once for both.
    Unit1::HandOverStoredSettings(start.settings);
    // Decided once, before Qt starts: it chooses Qt's platform.
    std::optional<DisplayBackEnd> display;
    display.emplace(std::move(start.session), start.fullScreenSaver, std::move(start.wayland),
                    std::move(start.xCurtain));
    bool inHostWindow = false;
    const int code = RunApplication(start.argc, start.argv, *display, inHostWindow);
    display.reset(); // its connections end once nothing on them is left

    if (start.windowGone)
        start.windowGone();
    // A saver host waits for the process to end before it shows the desktop again: nothing of
    // the sound may hold it, not even a device still being opened.
    if (inHostWindow) {
        ShutdownSoundNow();
        return code;
    }
    WaitForSoundEnd(kEndCueLimit);
    ShutdownSound();
    return code;
}

// The entry's type is the one the start calls through.
static_assert(std::is_same_v<decltype(&VantusavRunOnQt), QtProgramEntry>);
