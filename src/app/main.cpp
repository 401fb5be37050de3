// Process entry: the options that only print, the idle watcher (its own part, loaded only for
// it), one instance at a time, the display system
// chosen, black at once where the saver draws on a Wayland compositor itself, and then the
// program's part on Qt (QtProgram.cpp), loaded only now: its libraries take longer to load than
// all the rest of a saver's start. Nothing here uses Qt.

#include "AfterIdleOption.h"
#include "CommandLine.h"
#include "DisplaySession.h"
#include "HostWindow.h"
#include "IdlePartLoad.h"
#include "InfoOptions.h"
#include "QtProgramLoad.h"
#include "QtProgramStart.h"
#include "RunMode.h"
#include "RuntimeDirectory.h"
#include "SessionBus.h"
#include "SingleInstance.h"
#include "StandardStreams.h"
#include "StoredSpeed.h"
#include "WaylandCurtain.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

// The exit code when the program's part on Qt cannot be loaded: it is not installed whole.
constexpr int kPartMissing = 1;

bool IsSaver(int argc, char** argv) {
    return RunModeOf(argc > 1 ? argv[1] : "") == TRunMode::Saver;
}

bool RunsInHostWindow(int argc, char** argv, const DisplaySession& session) {
    return IsSaver(argc, argv) && SaverHostWindowNamed(session.wayland);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything that needs a display or the lock: they print and end.
    if (const TInfoOption info = InfoOptionOf(argc > 1 ? argv[1] : ""); info != TInfoOption::None)
        return PrintInfo(info, stdout, stderr);
    const AfterIdleRequest afterIdle =
        AfterIdleRequestOf(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : nullptr);
    if (afterIdle.asked && !afterIdle.problem.empty()) {
        std::fprintf(stderr, "vantusav: %s\n", afterIdle.problem.c_str());
        return 1;
    }
    EnsureStandardStreams();
    // Kept before Qt takes out the options it knows, so that the mode is what was typed.
    SetCommandLine(argc, argv);
    // Before the display, the lock and the sound look for what lies in it.
    UseStandardRuntimeDirectoryWhenUnset();
    // The environment is changed before any thread can read it: no library may start a bus.
    KeepSessionBusFromAutolaunching();
    // The watcher takes no lock and no display of its own: each saver it starts does.
    if (afterIdle.asked)
        return RunIdleWatcherPart(afterIdle.seconds, argv[0]);

    // A saver in a host's window leaves the input to the host; one over the screen must hold it.
    const bool coversScreen = IsSaver(argc, argv) && !NamedSaverHostWindow();
    std::optional<DisplaySession> session = ChooseDisplaySession(argc, argv, coversScreen);
    if (!session)
        return 1;

    // A saver inside a host's window is the host's to manage: a host runs one per monitor and a
    // preview beside a full-screen saver, and ends each itself. Only the others take the lock.
    std::optional<SingleInstance> instance;
    if (!RunsInHostWindow(argc, argv, *session)) {
        instance.emplace(InstanceDisplaysOf(session->xDisplay));
        if (!instance->Failure().empty())
            std::fprintf(stderr, "vantusav: %s\n", instance->Failure().c_str());
        if (instance->AnotherIsRunning())
            return 0;
    }

    QtProgramStart start;
    start.argc = argc;
    start.argv = argv;
    start.fullScreenSaver = SaverReachesFullScreen();
    // Where the saver will draw on the compositor by itself, the screen is black before Qt is
    // loaded; the saver's own surfaces take its place.
    if (start.fullScreenSaver && session->wayland && session->programChoseQtPlatform)
        start.curtain = WaylandCurtain::Lower(session->HeldWaylandConnection());
    start.session = std::move(*session);
    session.reset();
    // The window has gone; a new start may come while the end cue plays out.
    start.windowGone = [&instance] {
        if (instance)
            instance->Release();
    };

    std::string failure;
    const QtProgramEntry run = LoadQtProgram(failure);
    if (!run) {
        std::fprintf(stderr, "vantusav: %s\n", failure.c_str());
        return kPartMissing; // the curtain, if any, goes with the connection
    }
    return run(start);
}
