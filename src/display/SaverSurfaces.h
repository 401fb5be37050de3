#pragma once
// The saver's surface for the display system the program runs on.

#include "Hook.h"
#include "SaverSurface.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

using ScreenSurfaceFactory =
    std::function<std::unique_ptr<SaverSurface>(SaverPictures pictures, SaverSurfaceClient&)>;
// Tests put a surface of their own in place of the display system's.
extern THook<ScreenSurfaceFactory> ScreenSurfaceHook;

// Over every screen. `form` is what Qt shows where no display system of ours serves.
std::unique_ptr<SaverSurface> MakeScreenSurface(QWidget* form, bool stayOnTop,
                                                SaverPictures pictures, SaverSurfaceClient& client);

// Inside a saver host's window (an X window); null when it has gone. The client hears the
// window's size at once.
std::unique_ptr<SaverSurface> MakeHostSurface(quintptr host, const QString& title,
                                              SaverPictures pictures, SaverSurfaceClient& client);
