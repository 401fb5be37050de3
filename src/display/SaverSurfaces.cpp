/*
 * Chooses what the saver is drawn on: a replacement from the hook first, then a Wayland surface,
 * then an X11 window, and last the form itself as a Qt window. A Wayland or X11 attempt that
 * yields null falls through to the next choice. A surface inside a host's window is made on X11
 * alone.
 */
#include "SaverSurfaces.h"

#include "DisplaySession.h"
#include "ProgramInfo.h"
#include "QtSaverSurface.h"
#include "SaverQtPlatform.h"
#include "WaylandSaverSurface.h"
#include "X11Connection.h"
#include "X11SaverWindow.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>

THook<ScreenSurfaceFactory> ScreenSurfaceHook;

std::unique_ptr<SaverSurface> MakeScreenSurface(QWidget* form, bool stayOnTop,
                                                SaverPictures pictures,
                                                SaverSurfaceClient& client) {
    // The replacement's result is returned as it is, null included, with no fallback to the
    // choices below.
    if (const ScreenSurfaceFactory& replacement = ScreenSurfaceHook.Get())
        return replacement(pictures, client);
    if (WaylandSession())
        if (auto surface = WaylandSaverSurface::Create(form->windowTitle(), pictures, client))
            return surface;
    if (X11Connection())
        if (auto window = X11SaverWindow::OverScreen(form->windowTitle(), pictures, client))
            return window;
    if (QtShowsNoWindows()) {
        // Qt's window would never be seen, nor hear a key: nothing would end the program.
        std::fprintf(stderr, "%s: the display system refused the saver's surface\n", kProgramName);
        std::exit(1);
    }
    return std::make_unique<QtSaverSurface>(form, stayOnTop);
}

std::unique_ptr<SaverSurface> MakeHostSurface(quintptr host, const QString& title,
                                              SaverPictures pictures, SaverSurfaceClient& client) {
    if (!X11Connection())
        return nullptr;
    // X window ids are 32 bits wide, so the cast loses nothing of a valid one.
    return X11SaverWindow::InsideHost(static_cast<uint32_t>(host), title, pictures, client);
}
