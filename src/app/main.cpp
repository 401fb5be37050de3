// Process entry: one instance at a time, the display system decided once, the application
// title, the main window, the message loop, and the exit code.

#include "Application.h"
#include "CommandLine.h"
#include "DisplayBackEnd.h"
#include "DisplaySession.h"
#include "HostWindow.h"
#include "InfoOptions.h"
#include "ProgramInfo.h"
#include "RunMode.h"
#include "RuntimeDirectory.h"
#include "SessionBus.h"
#include "Signals.h"
#include "SingleInstance.h"
#include "SoundFunction.h"
#include "StandardStreams.h"
#include "Unit1.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// How long the end cue may play on after the window has gone.
constexpr std::chrono::seconds kEndCueLimit{10};
// The exit code once the connection to the X server has broken, as Qt's X platform ends then.
constexpr int kConnectionBroke = 1;

// The program's exit code.
int RunApplication(int argc, char** argv, DisplayBackEnd& display) {
    // Qt's own event loop wakes less often than the GLib one: the saver runs for hours.
    qputenv("QT_NO_GLIB", "1");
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

    delete FormMain;
    FormMain = nullptr;
    Application = nullptr;
    display.StopEvents(); // before Qt's event loop goes
    return code;
}

bool RunsInHostWindow(int argc, char** argv, const DisplaySession& session) {
    return RunModeOf(argc > 1 ? argv[1] : "") == TRunMode::Saver &&
           SaverHostWindowNamed(session.wayland);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything that needs a display or the lock: they print and end.
    if (const TInfoOption info = InfoOptionOf(argc > 1 ? argv[1] : ""); info != TInfoOption::None)
        return PrintInfo(info, stdout, stderr);
    EnsureStandardStreams();
    // Kept before Qt takes out the options it knows, so that the mode is what was typed.
    SetCommandLine(argc, argv);
    // Before the display, the lock and the sound look for what lies in it.
    UseStandardRuntimeDirectoryWhenUnset();
    // The environment is changed before any thread can read it: no library may start a bus.
    KeepSessionBusFromAutolaunching();

    std::optional<DisplaySession> session = ChooseDisplaySession(argc, argv);
    if (!session)
        return 1;

    // A saver inside a host's window is the host's to manage: a host runs one per monitor and a
    // preview beside a full-screen saver, and ends each itself. Only the others take the lock.
    std::optional<SingleInstance> instance;
    if (!RunsInHostWindow(argc, argv, *session)) {
        instance.emplace();
        if (!instance->Failure().empty())
            std::fprintf(stderr, "vantusav: %s\n", instance->Failure().c_str());
        if (instance->AnotherIsRunning())
            return 0;
    }

    // Decided once, before Qt starts: it chooses Qt's platform.
    std::optional<DisplayBackEnd> display;
    display.emplace(std::move(*session), SaverReachesFullScreen());
    session.reset();
    const int code = RunApplication(argc, argv, *display);
    display.reset(); // its connections end once nothing on them is left

    // The window has gone; a new start may come while the end cue plays out.
    if (instance)
        instance->Release();
    WaitForSoundEnd(kEndCueLimit);
    ShutdownSound();
    return code;
}
