// Process entry: the options that only print, the idle watcher (its own part, loaded only for
// it), one instance at a time, the display system chosen, black at once where the saver draws on
// an X server or a Wayland compositor itself, and then the program's part on Qt (QtProgram.cpp),
// loaded only now: its libraries take longer to load than all the rest of a saver's start.
// Nothing here uses Qt.

#include "AfterIdleOption.h"
#include "CommandLine.h"
#include "DisplaySession.h"
#include "HostWindow.h"
#include "IdlePartLoad.h"
#include "InfoOptions.h"
#include "ProgramPartLoad.h"
#include "QtProgramLoad.h"
#include "QtProgramStart.h"
#include "RunMode.h"
#include "RuntimeDirectory.h"
#include "SessionBus.h"
#include "Settings.h"
#include "SettingsPath.h"
#include "SingleInstance.h"
#include "StandardStreams.h"
#include "StoredSpeed.h"
#include "WaylandClient.h"
#include "WaylandCurtain.h"
#include "X11Curtain.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

bool IsSaver(int argc, char** argv) {
    return RunModeOf(argc > 1 ? argv[1] : "") == TRunMode::Saver;
}

bool RunsInHostWindow(int argc, char** argv, const DisplaySession& session) {
    return IsSaver(argc, argv) && SaverHostWindowNamed(session.wayland);
}

// True when input on the X curtain has ended the saver before its part on Qt ran: the keys and
// clicks it holds reached no window, and nothing else is left to do.
bool CurtainInputEnds(QtProgramStart& start) {
    return start.xCurtain && start.xCurtain->InputEnds();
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
    start.settings = settings::ReadStoredSettings(SettingsFilePath());
    start.fullScreenSaver = SaverReachesFullScreen(start.settings);
    // Where the saver will draw on the compositor or the X server by itself, the screen is black
    // before Qt is loaded; the saver's own surfaces take its place (on X, its window is this one).
    if (start.fullScreenSaver && session->wayland && session->programChoseQtPlatform) {
        start.wayland = WaylandClient::Connect(session->HeldWaylandConnection());
        if (start.wayland && start.wayland->layerShell && !LowerCurtain(*start.wayland))
            start.wayland.reset(); // the compositor stopped answering
    } else if (start.fullScreenSaver && !start.settings.startSound &&
               !RunsInHostWindow(argc, argv, *session)) {
        start.xCurtain = X11Curtain::Lower(session->HeldXConnection()); // a start cue holds it
    }
    start.session = std::move(*session);
    session.reset();
    // The window has gone; a new start may come while the end cue plays out.
    start.windowGone = [&instance] {
        if (instance)
            instance->Release();
    };

    std::string failure;
    const std::string part = FindQtProgram(failure);
    if (CurtainInputEnds(start))
        return 0;
    const QtProgramEntry run = part.empty() ? nullptr : LoadQtProgram(part, failure);
    if (!run) {
        std::fprintf(stderr, "vantusav: %s\n", failure.c_str());
        return kPartMissing; // the curtain, if any, goes with the connection
    }
    if (CurtainInputEnds(start))
        return 0;
    return run(start);
}
